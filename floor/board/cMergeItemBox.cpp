/*
 * Runs the box around a newly arrived cake, from its showing through the tap to the lid's exit.
 * Activate stores the level and kind, colours the box and marks it busy; OnTap starts the opening;
 * Update moves the lid until OnDisappearFinished clears the box and announces the cake's level. A
 * cake without a box goes from Activate straight to that last step, so both paths end in the same
 * event. Frame steps sleep while nothing opens, and OnTap wakes them.
 */
#include "floor/board/cMergeItemBox.h"

#include "core/cEventManager.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/board/BoardCalls.h"
#include "floor/board/BoardPicture.h"
#include "floor/board/cMergeItem.h"

#include <algorithm>

namespace
{
// A colour text that cannot be parsed falls back to the default Color instead of failing.
cMergeItemBox::cBoxInfo MakeInfo(const char* sides, const char* top, const char* label)
{
    cMergeItemBox::cBoxInfo info;
    info.m_BoxSides.m_sName = "BoxSides";
    info.m_BoxSides.m_Color = BoardPicture::ParseColor(sides).value_or(Color{});
    info.m_BoxTop.m_sName = "BoxTop";
    info.m_BoxTop.m_Color = BoardPicture::ParseColor(top).value_or(Color{});
    info.m_BoxTop.m_sLabel = label;
    return info;
}

// The box pictures of the three kinds: a kraft box for the timer's drop, a blue gift box for the
// shop, a purple box with a question mark for mystery boxes.
std::vector<cMergeItemBox::cBoxInfo> DefaultBoxInfos()
{
    return {MakeInfo("#C8935F", "#DDAA75", ""), MakeInfo("#5B9BD5", "#F2C14E", ""),
            MakeInfo("#7E57C2", "#B39DDB", "?")};
}

template <class T> T* ChildComponent(const GameObject& root, std::string_view name)
{
    GameObject* child = root.FindChild(name);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

constexpr float LID_LIFT = 60.0f; // canvas units the lid rises while the box opens

// COUNT has no row, since it is an array size and not a kind of box.
constexpr EnumName<cMergeItemBox::eBoxType> BOX_TYPE_NAMES[] = {
    {cMergeItemBox::eBoxType::NONE, "NONE"},
    {cMergeItemBox::eBoxType::STANDARD, "STANDARD"},
    {cMergeItemBox::eBoxType::SHOP_BOUGHT, "SHOP_BOUGHT"},
    {cMergeItemBox::eBoxType::MYSTERY, "MYSTERY"},
};
} // namespace

const char* cMergeItemBox::BoxTypeName(eBoxType type)
{
    return EnumNames::Name(BOX_TYPE_NAMES, type);
}

// Looks up by child name only what is still null, so references set beforehand are kept. Parts
// that are not found stay null, which is why the other methods test each one before use.
void cMergeItemBox::Awake()
{
    GameObject& root = *GetGameObject();
    if (m_BoxObject == nullptr)
        m_BoxObject = root.FindChild("Box");
    if (m_BoxSides == nullptr)
        m_BoxSides = ChildComponent<Image>(root, "BoxSides");
    if (m_BoxTop == nullptr)
        m_BoxTop = ChildComponent<Image>(root, "BoxTop");
    if (m_CakeImage == nullptr)
        m_CakeImage = ChildComponent<Image>(root, "Picture");
    if (m_MergeItem == nullptr)
        m_MergeItem = root.GetComponent<cMergeItem>();
    if (m_BoxInfos.empty())
        m_BoxInfos = DefaultBoxInfos();
    // Activate indexes this list by box type without a bounds check, so a shorter list is padded
    // with default entries and a longer one is cut.
    m_BoxInfos.resize(static_cast<std::size_t>(eBoxType::COUNT));
    if (m_BoxObject != nullptr)
        m_BoxObject->SetActive(false);
}

void cMergeItemBox::Activate(eBoxType boxType, std::int32_t cakeLevel)
{
    // Stored before the early exit below, because OnDisappearFinished raises its event with this
    // level.
    m_iCurrentCakeLevel = cakeLevel;
    m_BoxType = boxType;
    // Neither value is a valid index: NONE is -1 and would turn into a huge unsigned number, COUNT
    // is one past the last entry.
    if (boxType == eBoxType::NONE || boxType == eBoxType::COUNT)
    {
        OnDisappearFinished();
        return;
    }
    const cBoxInfo& info = m_BoxInfos[static_cast<std::size_t>(boxType)];
    if (m_BoxObject != nullptr)
        m_BoxObject->SetActive(true);
    if (m_BoxSides != nullptr)
        m_BoxSides->m_Color = info.m_BoxSides.m_Color;
    if (m_BoxTop != nullptr)
    {
        m_BoxTop->m_Color = info.m_BoxTop.m_Color;
        // The resting place is read at each showing; Update lifts the lid from it and ResetBox
        // puts the lid back on it.
        if (auto* rect = m_BoxTop->GetGameObject()->GetComponent<RectTransform>())
            m_LidStart = rect->m_AnchoredPosition;
        if (Text* label = ChildComponent<Text>(*m_BoxTop->GetGameObject(), "BoxLabel"))
            label->SetText(info.m_BoxTop.m_sLabel);
    }
    // The state is complete before OnBoxSpawned is raised, so a listener asking IsBusy already
    // gets true.
    m_bBusy = true;
    m_bOpening = false;
    m_fOpenTimer = 0.0f;
    if (boxType == eBoxType::MYSTERY)
        TriggerArrivalPFX();
    cEventManager::OnBoxSpawned.Raise();
}

void cMergeItemBox::OnTap()
{
    // A box that is already opening was counted when it was tapped first.
    if (!m_bBusy || m_bOpening)
        return;
    m_bOpening = true;
    m_fOpenTimer = 0.0f;
    // Update put the frame steps to sleep while the box was closed; without this call the open
    // timer would not advance and the box would stay busy.
    WakeFrameSteps();
    switch (m_BoxType)
    {
    case eBoxType::MYSTERY:
        BoardCalls::Haptic(cHapticFeedbackManager::eHapticType::OPEN_MYSTERYBOX);
        BoardCalls::Stat(cSaveDataStats::eStats::OPENED_MYSTERY_BOX);
        TriggerOpenPFX();
        break;
    case eBoxType::SHOP_BOUGHT:
        BoardCalls::Haptic(cHapticFeedbackManager::eHapticType::OPEN_BOUGHTBOX);
        BoardCalls::Stat(cSaveDataStats::eStats::OPENED_SHOP_BOUGHT_BOX);
        break;
    case eBoxType::STANDARD:
        BoardCalls::Haptic(cHapticFeedbackManager::eHapticType::OPEN_STANDARDBOX);
        BoardCalls::Stat(cSaveDataStats::eStats::OPENED_STANDARD_BOX);
        break;
    default:
        break;
    }
    cEventManager::OnBoxOpened.Raise();
}

void cMergeItemBox::OnDisappearFinished()
{
    // The reset comes first, so listeners of the event find the box no longer busy. ResetBox
    // leaves m_iCurrentCakeLevel alone, so the level is still right here.
    ResetBox();
    cEventManager::OnNewCakeAvailable.Raise(m_iCurrentCakeLevel);
}

// Also runs for cakes that had no box, so it has to work when nothing was shown or opened.
void cMergeItemBox::ResetBox()
{
    if (m_BoxObject != nullptr && m_BoxObject->ActiveSelf())
        m_BoxObject->SetActive(false);
    if (m_BoxTop != nullptr)
    {
        if (auto* rect = m_BoxTop->GetGameObject()->GetComponent<RectTransform>())
            rect->m_AnchoredPosition = m_LidStart;
        m_BoxTop->m_Color.a = 1.0f;
    }
    m_bBusy = false;
    m_bOpening = false;
    m_fOpenTimer = 0.0f;
    if (m_CakeImage != nullptr)
    {
        m_CakeImage->GetGameObject()->GetTransform().m_LocalScale = {1.0f, 1.0f, 1.0f};
        if (auto* rect = m_CakeImage->GetGameObject()->GetComponent<RectTransform>())
            rect->m_AnchoredPosition = {};
    }
    if (m_MergeItem != nullptr)
        m_MergeItem->ResetPosition();
}

void cMergeItemBox::TriggerOpenPFX()
{
    if (m_BoxType == eBoxType::MYSTERY && m_OpenPFX != nullptr)
        m_OpenPFX->SetActive(true);
}

void cMergeItemBox::TriggerArrivalPFX()
{
    if (m_BoxType == eBoxType::MYSTERY && m_ArrivalPFX != nullptr)
        m_ArrivalPFX->SetActive(true);
}

void cMergeItemBox::Update()
{
    if (!m_bOpening)
    {
        SleepFrameSteps(); // a closed box waits for its tap
        return;
    }
    // The opening: the lid lifts away and fades, then the box is gone.
    m_fOpenTimer += Time::DeltaTime();
    // Progress from 0 to 1. With 0.35 s, a timer at 0.175 s gives 0.5: the lid is 30 units up and
    // half faded. A length of zero or less finishes on the first step instead of dividing by it.
    const float t = m_fOpenTime > 0.0f ? std::min(1.0f, m_fOpenTimer / m_fOpenTime) : 1.0f;
    if (m_BoxTop != nullptr)
    {
        if (auto* rect = m_BoxTop->GetGameObject()->GetComponent<RectTransform>())
            rect->m_AnchoredPosition = {m_LidStart.x, m_LidStart.y + LID_LIFT * t};
        m_BoxTop->m_Color.a = 1.0f - t;
    }
    // ResetBox clears m_bOpening, so this runs once per opening and the next Update goes to sleep.
    if (t >= 1.0f)
        OnDisappearFinished();
}
