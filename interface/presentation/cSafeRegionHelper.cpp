/*
 * Insets a rectangle late in the frame and puts its own layout back at the next Update. LateUpdate
 * reads the current borders, saves the raw size and position, and applies the change; Update
 * restores them, so insets never add up from frame to frame. Two static counters shared by all
 * helpers find the last LateUpdate of the frame, which raises FullyAdjusted.
 */
#include "interface/presentation/cSafeRegionHelper.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "interface/presentation/cUIManagerSafeArea.h"

void cSafeRegionHelper::ResetStatics()
{
    FullyAdjusted.Clear();
    _enabledHelperCount = 0;
    _lateUpdateCount = 0;
}

// The last inset, g, is the right one. With a centred pivot, ALL with top 100 and bottom 20 gives
// height -120 and y -40: the upper side moves down 60 + 40 = 100 and the lower side up 60 - 40 =
// 20. The single-edge types move the rectangle without shrinking it.
cSafeRegionHelper::sAdjustment cSafeRegionHelper::AdjustmentFor(eHelperType type, float t, float b, float l,
                                                                float g)
{
    switch (type)
    {
    case eHelperType::TOP_AND_BOTTOM:
        return {{0.0f, -t - b}, {0.0f, (b - t) / 2.0f}};
    case eHelperType::LEFT_AND_RIGHT:
        return {{-l - g, 0.0f}, {(l - g) / 2.0f, 0.0f}};
    case eHelperType::TOP:
        return {{}, {0.0f, -t}};
    case eHelperType::BOTTOM:
        return {{}, {0.0f, b}};
    case eHelperType::LEFT:
        return {{}, {l, 0.0f}};
    case eHelperType::RIGHT:
        return {{}, {-g, 0.0f}};
    case eHelperType::ALL:
    default:
        return {{-l - g, -t - b}, {(l - g) / 2.0f, (b - t) / 2.0f}};
    }
}

void cSafeRegionHelper::Awake()
{
    _frameRect = GetGameObject()->GetComponent<RectTransform>();
}

void cSafeRegionHelper::OnEnable()
{
    ++_enabledHelperCount;
}

void cSafeRegionHelper::OnDisable()
{
    --_enabledHelperCount;
}

void cSafeRegionHelper::Update()
{
    // Restores only after a real change; otherwise the saved values are stale and would overwrite
    // a layout set since.
    if (_frameRect != nullptr && _adjusted)
    {
        _frameRect->m_SizeDelta = _sizeDeltaRaw;
        _frameRect->m_AnchoredPosition = _anchoredPositionRaw;
    }
    _adjusted = false;
    _lateUpdateCount = 0;
}

void cSafeRegionHelper::LateUpdate()
{
    if (_frameRect != nullptr)
    {
        const cUIManagerSafeArea* borders = cUIManagerSafeArea::Get();
        float t = 0.0f, b = 0.0f, l = 0.0f, g = 0.0f;
        if (borders != nullptr)
        {
            if (Respects(Edge::TOP))
            {
                // With only BANNER_ADS respected, a banner of 50 and a cut-out of 30 give 80, but
                // no banner gives 0.
                t = Respects(Input::BANNER_ADS) ? borders->m_UIBorderTop_Banner : 0.0f;
                if (Respects(Input::SAFE_REGION) || t > 0.0f)
                {
                    t += borders->m_UIBorderTop_SafeRegion;
                }
            }
            if (Respects(Edge::BOTTOM))
            {
                b = Respects(Input::BANNER_ADS) ? borders->m_UIBorderBottom_Banner : 0.0f;
                if (Respects(Input::SAFE_REGION) || b > 0.0f)
                {
                    b += borders->m_UIBorderBottom_SafeRegion;
                }
            }
            // The side borders depend on the edge bits alone; the inputs are not consulted.
            l = Respects(Edge::LEFT) ? borders->m_UIBorderLeft : 0.0f;
            g = Respects(Edge::RIGHT) ? borders->m_UIBorderRight : 0.0f;
        }
        const sAdjustment change = AdjustmentFor(m_HelperType, t, b, l, g);
        // Compares squared lengths, so a change shorter than 0.00001 units is skipped.
        if (change.m_SizeDelta.SqrLength() >= 1e-10f || change.m_Position.SqrLength() >= 1e-10f)
        {
            _sizeDeltaRaw = _frameRect->m_SizeDelta;
            _anchoredPositionRaw = _frameRect->m_AnchoredPosition;
            _frameRect->m_SizeDelta = _sizeDeltaRaw + change.m_SizeDelta;
            _frameRect->m_AnchoredPosition = _anchoredPositionRaw + change.m_Position;
            _adjusted = true;
        }
    }
    // Counted with or without a rectangle, so a broken component does not hold the event back.
    ++_lateUpdateCount;
    // With three helpers enabled, the third call gets here. The count is cleared before listeners
    // run.
    if (_lateUpdateCount == _enabledHelperCount)
    {
        _lateUpdateCount = 0;
        FullyAdjusted.Raise();
    }
}
