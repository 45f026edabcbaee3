/*
 * Announces a newly unlocked feature on a banner and, on the tap, sends its badge flying to the
 * matching button. Creation registers the script in Main and looks up the parts by name. Show then
 * stores the feature and its badge in m_UnlockType and m_ActiveBadge, and OnTapToContinue reads
 * both to choose the pickup, so Show has to come before the tap. Missing parts or managers only
 * skip their own step.
 */
#include "interface/screens/cBannerScreen.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/ScreenParts.h"

namespace
{
using eUnlockType = cUnlockingManager::eUnlockType;
using eType = cPickupManager::ePickupType;
using eDestination = cPickupManager::ePickupDestination;
} // namespace

void cBannerScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::BannerScreen = this;
}

void cBannerScreen::OnAwake()
{
    Main::BannerScreen = this;
    FindParts();
}

void cBannerScreen::OnDestroy()
{
    // Another banner may have registered since; its entry must survive the destruction of this
    // one.
    if (Main::BannerScreen == this)
    {
        Main::BannerScreen = nullptr;
    }
}

void cBannerScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_StoreHolder, root, "StoreHolder");
    FindIfMissing(m_MissionHolder, root, "MissionHolder");
    FindIfMissing(m_BoostHolder, root, "BoostHolder");
    FindIfMissing(m_SpinnerHolder, root, "SpinnerHolder");
    FindIfMissing(m_StoreBadge, root, "StoreBadge");
    FindIfMissing(m_MissionBadge, root, "MissionBadge");
    FindIfMissing(m_BoostBadge, root, "BoostBadge");
    FindIfMissing(m_SpinnerBadge, root, "SpinnerBadge");
    // The default icon is captured only together with an image found here. When the owner has set
    // the image beforehand, m_DefaultCakeStoreIcon is left as the owner filled it.
    if (m_CakeStoreIconComponent == nullptr)
    {
        m_CakeStoreIconComponent = ScreenParts::Find<Image>(root, "CakeStoreIcon");
        if (m_CakeStoreIconComponent != nullptr)
        {
            // The image as the page draws it is the default shop icon.
            m_DefaultCakeStoreIcon.m_Shape = Sprite::eShape::ROUNDED;
            m_DefaultCakeStoreIcon.m_Color = m_CakeStoreIconComponent->m_Color;
        }
    }
}

void cBannerScreen::Show(int style)
{
    // All four holders are set on every call, which also clears the previous announcement. At most
    // one is on afterwards, and none for a style without a case below.
    m_UnlockType = style;
    ScreenParts::SetActive(m_StoreHolder, style == static_cast<int>(eUnlockType::SHOP));
    ScreenParts::SetActive(m_MissionHolder, style == static_cast<int>(eUnlockType::MISSIONS));
    ScreenParts::SetActive(m_BoostHolder, style == static_cast<int>(eUnlockType::BOOSTS));
    ScreenParts::SetActive(m_SpinnerHolder, style == static_cast<int>(eUnlockType::SPINNER));

    switch (style)
    {
    case static_cast<int>(eUnlockType::SHOP):
        m_ActiveBadge = m_StoreBadge;
        ScreenParts::ShowSprite(m_CakeStoreIconComponent, m_DefaultCakeStoreIcon);
        // Calling an empty std::function throws, so the lock is skipped while no main view has set
        // it.
        if (m_DisableQuickBuyButton)
        {
            m_DisableQuickBuyButton(true);
        }
        break;
    case static_cast<int>(eUnlockType::MISSIONS):
        m_ActiveBadge = m_MissionBadge;
        break;
    case static_cast<int>(eUnlockType::BOOSTS):
        m_ActiveBadge = m_BoostBadge;
        break;
    case static_cast<int>(eUnlockType::SPINNER):
        m_ActiveBadge = m_SpinnerBadge;
        break;
    default:
        m_ActiveBadge = nullptr; // the likes upgrades (and none) have no announcement
        // Leaves before ShowPage, so the banner is not opened. The cleared badge also makes a
        // later tap do no more than hide the page.
        return;
    }
    if (Main::UIManager != nullptr)
    {
        Main::UIManager->ShowPage(cPage::ePage::BANNER_SCREEN);
    }
}

void cBannerScreen::OnTapToContinue()
{
    if (m_ActiveBadge != nullptr)
    {
        // Without a pickup manager nothing flies, but the badge is still hidden and the page still
        // closes.
        if (cPickupManager* pickups = Main::PickupManager)
        {
            switch (m_UnlockType)
            {
            case static_cast<int>(eUnlockType::SHOP):
                // One pickup, with the badge object passed along while it is still active; it is
                // switched off only after this switch. The three other cases differ just in type
                // and destination.
                pickups->SpawnUIPickup(eType::STORE_BADGE, eDestination::STORE_BUTTON, m_ActiveBadge, 1,
                                       0.0f);
                break;
            case static_cast<int>(eUnlockType::MISSIONS):
                pickups->SpawnUIPickup(eType::MISSIONS_BADGE, eDestination::MISSIONS_BUTTON, m_ActiveBadge, 1,
                                       0.0f);
                break;
            case static_cast<int>(eUnlockType::BOOSTS):
                pickups->SpawnUIPickup(eType::BOOSTS_BADGE, eDestination::BOOSTS_BUTTON, m_ActiveBadge, 1,
                                       0.0f);
                break;
            case static_cast<int>(eUnlockType::SPINNER):
                pickups->SpawnUIPickup(eType::SPINNER_BADGE, eDestination::SPINNER_BUTTON, m_ActiveBadge, 1,
                                       0.0f);
                break;
            default:
                break;
            }
        }
        m_ActiveBadge->SetActive(false);
    }
    if (Main::UIManager != nullptr)
    {
        Main::UIManager->HidePage(cPage::ePage::BANNER_SCREEN);
    }
}
