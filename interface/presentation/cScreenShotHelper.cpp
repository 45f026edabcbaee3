/*
 * Opens the system share sheet with a text and, when one can be had, a picture of the screen.
 * TakeScreenshot only records the request; the drawer registered in Awake serves it at the end of
 * the frame, when the renderer is at hand. There the text is chosen by button, the screen captured
 * and everything passed to AppActivity. The request is then cleared, and the next idle pass
 * switches the component off.
 */
#include "interface/presentation/cScreenShotHelper.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/remotedata/Base64.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "platform/app/ZovApp.h"
#include "platform/runtime/AppActivity.h"
#include "platform/runtime/PlintharManager.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr const char* NEW_TIER_SHARE_TERM = "UI/NewTier/Share";
constexpr const char* GAME_RESULT_SHARE_TEXT = "my share message";
constexpr const char* APP_NAME_TERM = "App_Name";
// The host of the store's web pages, and the maker's address when the game's identifier is not known.
constexpr const char* STORE_WEB_HOST_SETTING = "store.web_host";
constexpr const char* DEFAULT_STORE_WEB_HOST = "play.google.com";
constexpr const char* WEBSITE_SETTING = "app.website";
constexpr const char* DEFAULT_WEBSITE = "https://www.cakeshop-games.example";
constexpr const char* CAPTURE_FILE = "share_capture.png";
// A screen capture larger than this is shared without its picture.
constexpr std::size_t MAX_CAPTURE_BYTES = 32u << 20;

// The search goes on behind the inserted value, so a value that contains the tag is not expanded
// again. The tag must not be empty, as an empty one matches at every position.
void ReplaceAll(std::string& text, std::string_view tag, std::string_view value)
{
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
    {
        text.replace(at, tag.size(), value);
    }
}

// Empty text counts as blank. The characters are taken as unsigned because isspace is undefined
// for negative values.
bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
} // namespace

void cScreenShotHelper::Awake()
{
    Render::AddDrawer(END_OF_FRAME_LAYER, this, &cScreenShotHelper::EndOfFrameThunk);
}

void cScreenShotHelper::OnDestroy()
{
    // The renderer's list holds this object as a plain pointer, so the entry has to go before the
    // object does.
    Render::RemoveDrawer(this);
}

void cScreenShotHelper::TakeScreenshot(int type)
{
    Log::Info("cScreenShotHelper.TakeScreenshot {}", type);
    // A second request before the end of the frame replaces the button of the first, and only one
    // sheet opens.
    m_bTakeScreenshot = true;
    m_Type = static_cast<cButton::eButton>(type);
    SetEnabled(true);
}

void cScreenShotHelper::EndOfFrameThunk(void* owner, IRenderer& renderer)
{
    static_cast<cScreenShotHelper*>(owner)->EndOfFrameRendering(renderer);
}

void cScreenShotHelper::EndOfFrameRendering(IRenderer& renderer)
{
    if (!m_bTakeScreenshot)
    {
        m_Type = cButton::eButton::COUNT;
        if (Enabled())
        {
            SetEnabled(false);
        }
        return;
    }
    // The text comes first, so a button without a share text costs no capture; its request is
    // still cleared below.
    if (const std::optional<std::string> text = ShareText(m_Type))
    {
        Share(*text, renderer);
    }
    m_bTakeScreenshot = false;
}

std::optional<std::string> cScreenShotHelper::ShareText(cButton::eButton type)
{
    switch (type)
    {
    case cButton::eButton::NEW_TIER_SHARE:
    {
        std::string text(cLocalization::GetTranslation(NEW_TIER_SHARE_TERM));
        const cSaveDataPlayer* player = Main::SaveDataPlayer();
        const int tier = player != nullptr ? player->m_HighestMergeItemLevel : 0;
        // The stored level is shown one higher: 4 gives "5", and no player data gives "1". The sum
        // is made in 64 bits so the largest int does not overflow.
        ReplaceAll(text, "{tier}", std::to_string(static_cast<long long>(tier) + 1));
        // Without a game manager the link is the default of a freshly made configuration.
        const std::string link = Main::GameManager != nullptr
                                     ? Main::GameManager->m_Configuration.m_ShareStoreLink
                                     : cGameplayConfiguration{}.m_ShareStoreLink;
        ReplaceAll(text, "{store link}", link);
        return text;
    }
    case cButton::eButton::GAME_RESULT_SHARE:
    {
        std::string text = GAME_RESULT_SHARE_TEXT;
        ReplaceAll(text, STORE_LINK_TAG, "");
        return text;
    }
    default:
        return std::nullopt;
    }
}

std::string cScreenShotHelper::ShareAppURL()
{
    const std::string& identifier = Plinthar::Base::Runtime::PlintharManager::AppIdentifier();
    // The store page is addressed by the game's identifier, so without one the website setting is
    // used instead.
    if (IsBlank(identifier))
    {
        return Settings::Get(WEBSITE_SETTING, DEFAULT_WEBSITE);
    }
    return "https://" + Settings::Get(STORE_WEB_HOST_SETTING, DEFAULT_STORE_WEB_HOST) +
           "/store/apps/details?id=" + identifier;
}

std::string cScreenShotHelper::AppName()
{
    return std::string(cLocalization::GetTranslation(APP_NAME_TERM));
}

std::optional<Bytes> cScreenShotHelper::CaptureScreen(IRenderer& renderer)
{
    const std::string path = Paths::Join(Paths::Persistent(), CAPTURE_FILE);
    Files::MakeFolders(Paths::Persistent());
    if (!renderer.Screenshot(path))
    {
        return std::nullopt;
    }
    // The renderer writes to a file, so the picture is read back from there. The limit is 32 x
    // 1,048,576 = 33,554,432 bytes. The file is removed whether or not the read succeeded.
    std::optional<Bytes> bytes = Files::ReadBytes(path, MAX_CAPTURE_BYTES);
    Files::Remove(path);
    return bytes;
}

void cScreenShotHelper::Share(const std::string& text, IRenderer& renderer)
{
    // The app shell grabs the screen and names the game; without it the helper does both itself.
    std::optional<std::string> imageText;
    std::string subject;
    if (ZovApp* app = Main::ZovApp)
    {
        if (const Bytes* image = app->TakeScreenshot(renderer))
        {
            imageText = Base64::Encode(*image);
        }
        subject = app->GetAppName();
    }
    else
    {
        const std::optional<Bytes> image = CaptureScreen(renderer);
        if (image && !image->empty())
        {
            imageText = Base64::Encode(*image);
        }
        subject = AppName();
    }
    // A failed capture on either path leaves imageText unset, and the sheet still opens with the
    // text, subject and address.
    AppActivity::ShowShareSheet(text, subject, imageText, ShareAppURL());
}
