#pragma once
// A game scene for the popup and settings page tests: the page-system scene of PageSceneTest, with
// the popup manager and the game's own page files (templates, scripts and all) for the pages under
// test, and test pages for the others a test needs.

#include "../pages/PageSceneTest.h"

#include "engine/Files.h"
#include "interface/pages/cPageTemplates.h"
#include "interface/pages/cPopupManager.h"

#include <algorithm>
#include <vector>

class ScreenSceneTest : public PageSceneTest
{
protected:
    // The game's own template of a page, from the draw order in the read-only data folder.
    static cUIManager::sPageResource DataEntry(ePage page)
    {
        static const std::vector<cUIManager::sPageResource> order = []
        {
            std::vector<std::string> problems;
            return cPageTemplates::LoadDrawOrder(cPageTemplates::DRAW_ORDER_FILE, problems);
        }();
        for (const auto& entry : order)
        {
            if (entry.m_Type == page)
            {
                return entry;
            }
        }
        ADD_FAILURE() << "no page " << cPage::PageName(page) << " in the game's draw order";
        return {page, nullptr};
    }

    // The popup manager, then the UI manager with the game's pages (in draw order) and test pages;
    // the pages are created on the first frame.
    cUIManager* MakeScreens(std::vector<ePage> dataPages, std::vector<ePage> testPages = {})
    {
        GameObject* popups = m_Scene->CreateObject("PopupManager");
        m_Popups = popups->AddComponent<cPopupManager>();
        std::vector<cUIManager::sPageResource> order;
        for (ePage page : testPages)
        {
            order.push_back(Entry(page));
        }
        for (ePage page : dataPages)
        {
            order.push_back(DataEntry(page));
        }
        m_UI = MakeUI(std::move(order));
        return m_UI;
    }

    // The script T on a page's page object.
    template <class T> T* Script(ePage page) const
    {
        cPage* component = m_UI != nullptr ? m_UI->TryGetPage(page) : nullptr;
        return component != nullptr && component->m_PageObject != nullptr
                   ? component->m_PageObject->GetComponent<T>()
                   : nullptr;
    }

    GameObject* Part(ePage page, std::string_view name) const
    {
        cPage* component = m_UI != nullptr ? m_UI->TryGetPage(page) : nullptr;
        return component != nullptr && component->m_PageObject != nullptr
                   ? component->m_PageObject->FindChild(name)
                   : nullptr;
    }

    bool PartActive(ePage page, std::string_view name) const
    {
        GameObject* part = Part(page, name);
        EXPECT_NE(part, nullptr) << name;
        return part != nullptr && part->ActiveSelf();
    }

    // Runs frames until no page moves (at most ten seconds of frames).
    void Settle()
    {
        for (int i = 0; i < 600 && m_UI->IsTransitioning(); ++i)
        {
            Frames(1);
        }
        ASSERT_FALSE(m_UI->IsTransitioning()) << "the pages did not settle";
    }

    std::string StateOfPage(ePage page) const { return StateOf(*m_UI->TryGetPage(page)); }

    cPopupManager* m_Popups = nullptr;
    cUIManager* m_UI = nullptr;
};
