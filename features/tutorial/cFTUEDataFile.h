#pragma once
// The tutorial list's data file (data/tutorial/tutorials.json): one entry per tutorial type, by the
// type's name, with its follow-on and its stages. The file names every enumerated choice by its
// enumerator name ("TAP_TO_CONTINUE", "QUICK_BUY", "DRAG_TO_PLATE", "CHEF_SCREEN"), so a stage reads
// as what it does; ApplyTo turns the names into the manager's values and reports what it cannot read.
//
// CheckTutorials is the data check of `--validate-data`: a tutorial the game starts must have stages,
// every stage must be able to end (nothing reports OPEN_BOX or RECALL_ITEM, and NONE only ends a
// tutorial as its last stage), an ON_CUSTOMER_READY stage needs a tutorial whose start gates listen
// to the customers' requests, and the follow-on chains must not loop.

#include "features/tutorial/cFTUEManager.h"

#include <array>
#include <string>
#include <vector>

struct cFTUEDataFile
{
    struct cStage
    {
        std::string m_Text;
        std::string m_ChefAnim = "NONE";
        std::string m_SpeechBubbleSize = "NORMAL";
        bool m_bShowbackground = true;
        bool m_bShowTintedBackground = true;
        std::string m_GradientColour = "STANDARD";
        std::string m_ContinueType = "TAP_TO_CONTINUE";
        std::string m_ContinueButton = "NONE";
        std::string m_FingerType = "NONE";
        std::string m_SkipOnPage = "NOT_SET";

        template <class V> void Visit(V& v)
        {
            v("m_Text", m_Text);
            v("m_ChefAnim", m_ChefAnim);
            v("m_SpeechBubbleSize", m_SpeechBubbleSize);
            v("m_bShowbackground", m_bShowbackground);
            v("m_bShowTintedBackground", m_bShowTintedBackground);
            v("m_GradientColour", m_GradientColour);
            v("m_ContinueType", m_ContinueType);
            v("m_ContinueButton", m_ContinueButton);
            v("m_FingerType", m_FingerType);
            v("m_SkipOnPage", m_SkipOnPage);
        }
    };

    struct cTutorial
    {
        std::string m_Type;
        std::string m_OnCompletedStartTutorial = "NONE";
        std::vector<cStage> m_Stages;

        template <class V> void Visit(V& v)
        {
            v("m_Type", m_Type);
            v("m_OnCompletedStartTutorial", m_OnCompletedStartTutorial);
            v("m_Stages", m_Stages);
        }
    };

    std::vector<cTutorial> m_Tutorials;

    template <class V> void Visit(V& v) { v("m_Tutorials", m_Tutorials); }

    using cTutorialList = std::array<cFTUEManager::cFTUEData, cFTUEManager::TUTORIAL_COUNT>;

    // Fills the list's entries of the types the file names (each problem appended names its entry); an
    // entry with an unknown type is left out, a stage field with an unknown name keeps its default.
    void ApplyTo(cTutorialList& tutorials, std::vector<std::string>& problems) const;

    // The types the game starts by itself or on a button: the wake-up check's nine and CANT_AFFORD_QB.
    static bool IsStartedByTheGame(cFTUEManager::eType type);
    // The problems of a tutorial list (see the header comment), each naming its tutorial and stage.
    static std::vector<std::string> CheckTutorials(const cTutorialList& tutorials);
};

// The check of `--validate-data`: the tutorial file loads without warnings, its names are known, its
// tutorials pass CheckTutorials and every chef line has its text.
void ValidateTutorialData(std::vector<std::string>& problems);
