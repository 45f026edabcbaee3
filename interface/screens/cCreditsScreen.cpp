/*
 * Builds the credits as a scrolling column of text lines, created in code from the loaded
 * settings. OnAwake finds the scroll area, loads the data if needed, lays out the lines and
 * subscribes to the end of page transitions. Scrolling is switched off whenever the page is
 * enabled and comes back once a transition in has finished. If the scroll objects are missing, no
 * list is built and the remaining steps do nothing to it.
 */
#include "interface/screens/cCreditsScreen.h"

#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "interface/screens/ScreenParts.h"

namespace
{
const Color TITLE_COLOR{0.91f, 0.34f, 0.49f, 1.0f};
const Color NAME_COLOR{0.35f, 0.2f, 0.13f, 1.0f};

// One line of the list, its top edge `top` units below the content's top.
void AddLine(GameObject& content, const std::string& name, const std::string& text, float top, float height,
             float fontSize, const Color& color)
{
    GameObject* line = content.CreateChild(name);
    auto* rect = line->AddComponent<RectTransform>();
    // Anchored to the content's top edge across its full width, with the pivot at the line's own
    // top. A width delta of 0 therefore means as wide as the content, and moving down takes a
    // negative y.
    rect->m_AnchorMin = {0.0f, 1.0f};
    rect->m_AnchorMax = {1.0f, 1.0f};
    rect->m_Pivot = {0.5f, 1.0f};
    rect->m_SizeDelta = {0.0f, height};
    rect->m_AnchoredPosition = {0.0f, -top};
    auto* label = line->AddComponent<Text>();
    label->SetText(text);
    label->m_fFontSize = fontSize;
    label->m_Color = color;
    label->m_Alignment = Text::eAlignment::MIDDLE_CENTER;
    label->m_bWrap = true;
    label->m_bRaycastTarget = false;
}
} // namespace

void cCreditsScreen::OnAwake()
{
    FindParts();
    // Settings filled in beforehand are kept; the file is read only when there are neither
    // categories nor unassigned staff.
    if (m_Settings.m_Categories.empty() && m_Settings.m_UnassignedCategory.m_StaffList.empty())
    {
        m_Settings.Load();
    }
    BuildList();
    // The flag keeps a repeated OnAwake from adding the handler a second time, which would call it
    // twice per event.
    if (!m_bSubscribed)
    {
        cGameManager::OnPageTransitionInFinished.Add(this, &cCreditsScreen::EnableScroll);
        m_bSubscribed = true;
    }
}

void cCreditsScreen::OnDestroy()
{
    cGameManager::OnPageTransitionInFinished.Remove(this, &cCreditsScreen::EnableScroll);
}

void cCreditsScreen::FindParts()
{
    // A scroll rect set by the owner is taken as it is, including its content and movement
    // settings.
    if (m_ScrollRect != nullptr)
    {
        return;
    }
    GameObject* viewport = ScreenParts::FindObject(*GetGameObject(), "CreditsScroll");
    GameObject* content = ScreenParts::FindObject(*GetGameObject(), "CreditsContent");
    if (viewport == nullptr || content == nullptr)
    {
        return;
    }
    m_ScrollRect = viewport->GetComponent<ScrollRect>();
    if (m_ScrollRect == nullptr)
    {
        m_ScrollRect = viewport->AddComponent<ScrollRect>();
    }
    // This is null when the content object has no RectTransform, and BuildList then returns
    // without adding lines.
    m_ScrollRect->m_Content = content->GetComponent<RectTransform>();
    m_ScrollRect->m_bHorizontal = false;
    m_ScrollRect->m_MovementType = ScrollRect::eMovementType::CLAMPED;
}

void cCreditsScreen::BuildList()
{
    if (m_ScrollRect == nullptr || m_ScrollRect->m_Content == nullptr)
    {
        return;
    }
    GameObject& content = *m_ScrollRect->m_Content->GetGameObject();
    float top = GAP;
    // Adds one block and moves `top` down past it. A titled role with two active names takes
    // TITLE_HEIGHT + 2 * NAME_HEIGHT + GAP; a role without active staff takes no space and shows
    // no title.
    auto addRole = [&](const cCreditsSettings::cRole& role, bool titled)
    {
        if (role.GetActiveStaffCount() == 0)
        {
            return;
        }
        if (titled)
        {
            AddLine(content, "Role", role.m_Name, top, TITLE_HEIGHT, 60.0f, TITLE_COLOR);
            top += TITLE_HEIGHT;
        }
        for (const cCreditsSettings::cStaff& staff : role.m_StaffList)
        {
            if (staff.m_bActive)
            {
                AddLine(content, "Name", staff.m_Name, top, NAME_HEIGHT, 44.0f, NAME_COLOR);
                top += NAME_HEIGHT;
            }
        }
        top += GAP;
    };
    for (const cCreditsSettings::cRole& role : m_Settings.m_Categories)
    {
        addRole(role, true);
    }
    // The unassigned staff come last and without a title, so their role name is not displayed.
    addRole(m_Settings.m_UnassignedCategory, false);

    RectTransform& rect = *m_ScrollRect->m_Content;
    rect.m_AnchorMin = {0.0f, 1.0f};
    rect.m_AnchorMax = {1.0f, 1.0f};
    rect.m_Pivot = {0.5f, 1.0f};
    // By now `top` is the full height, from the first gap to the one after the last block, so the
    // scroll range fits the lines. Position 0 starts the list at its top.
    rect.m_SizeDelta = {0.0f, top};
    rect.m_AnchoredPosition = {0.0f, 0.0f};
}

void cCreditsScreen::OnEnable()
{
    if (m_ScrollRect != nullptr)
    {
        m_ScrollRect->SetEnabled(false);
    }
}

// The page argument is ignored: the end of a transition in switches scrolling on whichever page it
// reports.
void cCreditsScreen::EnableScroll(cPage::ePage /*page*/)
{
    if (m_ScrollRect != nullptr)
    {
        m_ScrollRect->SetEnabled(true);
    }
}
