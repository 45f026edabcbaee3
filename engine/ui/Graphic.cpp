/*
 * Looks the rectangle transform up afresh on each call, giving null without an object.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::GetRectTransform() const
{
    return GetGameObject() != nullptr ? GetGameObject()->GetComponent<RectTransform>() : nullptr;
}
