/*
 * Reads the pickup data and turns its text into usable values: shape names into indices, colour
 * strings into colours, and keys into built curves. Load serves the running game and logs curves
 * that do not build, while ValidateDataFile loads a separate copy and gathers every problem into a
 * list. CheckValues only reports; bad values are replaced where they are used, in the colour
 * getters and ApplyTo here and when the manager builds its rows. Curves need BuildCurves after
 * loading, before anything evaluates them.
 */
#include "floor/pickups/cPickupSettings.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/audio/cAudioTables.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cUILayout.h"

#include <cmath>
#include <set>

namespace
{
// Empty and unreadable text both give the fallback, so drawing always has a colour. The data check
// uses IsColor to tell a bad string from a good one.
Color ColorOr(const std::string& text, const Color& fallback)
{
    if (text.empty())
    {
        return fallback;
    }
    const std::optional<Color> color = cUILayout::ParseColorText(text);
    return color ? *color : fallback;
}

bool IsColor(const std::string& text)
{
    return cUILayout::ParseColorText(text).has_value();
}

constexpr Color TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

// ---- looks ----

std::optional<int> cPickupSettings::cLook::ShapeIndex() const
{
    // These numbers index the shape arrays in both ApplyTo methods. A new shape needs an entry at
    // the same position in each of them.
    if (m_sShape == "rectangle")
    {
        return 0;
    }
    if (m_sShape == "rounded")
    {
        return 1;
    }
    if (m_sShape == "circle")
    {
        return 2;
    }
    return std::nullopt;
}

Color cPickupSettings::cLook::FillColor() const
{
    return ColorOr(m_sColor, Color{});
}

Color cPickupSettings::cTrail::TrailColor() const
{
    return ColorOr(m_sColor, Color{});
}

Color cPickupSettings::cLook::OutlineColor() const
{
    // A missing outline colour becomes fully transparent, and the image version of ApplyTo reads
    // zero alpha as no outline.
    return ColorOr(m_sOutlineColor, TRANSPARENT);
}

Color cPickupSettings::cLook::LabelColor() const
{
    return ColorOr(m_sLabelColor, Color{0.1f, 0.1f, 0.1f, 1.0f});
}

void cPickupSettings::cLook::ApplyTo(Image& image, Text* label) const
{
    constexpr Image::eShape shapes[] = {Image::eShape::RECTANGLE, Image::eShape::ROUNDED,
                                        Image::eShape::CIRCLE};
    // An unknown shape name is drawn as index 2, the circle.
    image.m_Shape = shapes[ShapeIndex().value_or(2)];
    image.m_Color = FillColor();
    const Color outline = OutlineColor();
    // Interface outlines are drawn as rectangles, which would box a round pickup in.
    const bool round = image.m_Shape == Image::eShape::CIRCLE;
    // A rounded look with an opaque outline of width 2 keeps the 2, while a circle, or an outline
    // with zero alpha, gets 0.
    image.m_fOutlineWidth = outline.a > 0.0f && !round ? std::max(0.0f, m_fOutlineWidth) : 0.0f;
    image.m_OutlineColor = outline;
    if (label != nullptr)
    {
        label->SetText(m_sLabel);
        label->m_Color = LabelColor();
        // A size of zero, a negative one or NaN becomes 1, so the text always has a positive size.
        label->m_fFontSize = m_fLabelSize > 0.0f ? m_fLabelSize : 1.0f;
    }
}

void cPickupSettings::cLook::ApplyTo(SpriteRenderer& renderer) const
{
    constexpr Sprite::eShape shapes[] = {Sprite::eShape::RECTANGLE, Sprite::eShape::ROUNDED,
                                         Sprite::eShape::CIRCLE};
    renderer.m_Sprite.m_sName = m_sShape;
    renderer.m_Sprite.m_Shape = shapes[ShapeIndex().value_or(2)];
    renderer.m_Sprite.m_Color = FillColor();
    // Passed on for circles too: the exception for round shapes applies to interface images, not
    // to sprites.
    renderer.m_Sprite.m_OutlineColor = OutlineColor();
    renderer.m_Sprite.m_sLabel = m_sLabel;
    renderer.m_Sprite.m_LabelColor = LabelColor();
    // With 0 as its first argument, std::max also returns 0 for NaN, since the comparison is
    // false.
    renderer.m_Size = {std::max(0.0f, m_Size[0]), std::max(0.0f, m_Size[1])};
}

// ---- curves ----

cPickupSettings::cCurve cPickupSettings::Ramp()
{
    cCurve ramp;
    ramp.m_Keys = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    std::string error;
    // Keys alone are not enough; the curve has to be built before use. The error text is dropped
    // because the keys are constants.
    ramp.Build(error);
    return ramp;
}

// ---- loading ----

bool cPickupSettings::Load()
{
    // The result tells only whether the file was read. A curve that does not build is logged, but
    // Load can still return true.
    const bool loaded = Json::LoadDataFile(DATA_FILE, *this);
    for (const std::string& problem : BuildCurves())
    {
        Log::Error("[P] Pickup settings: {}; the curve is left empty", problem);
    }
    return loaded;
}

// Carries on after a failure, so one pass names every curve that does not build. Each message
// starts with its place in the data: a bad flight scale in the second kind begins
// "m_AllPickups[1].m_FlightScaleCurve".
std::vector<std::string> cPickupSettings::BuildCurves()
{
    std::vector<std::string> problems;
    auto build = [&problems](cCurve& curve, const std::string& key)
    {
        std::string error;
        if (!curve.Build(error))
        {
            problems.push_back(key + ": " + error);
        }
    };
    for (std::size_t i = 0; i < m_AllPickups.size(); ++i)
    {
        cKind& kind = m_AllPickups[i];
        const std::string key = "m_AllPickups[" + std::to_string(i) + "].";
        build(kind.m_ExplodeMovementCurve, key + "m_ExplodeMovementCurve");
        build(kind.m_ExplodeScaleCurve, key + "m_ExplodeScaleCurve");
        build(kind.m_FlightMovementCurve, key + "m_FlightMovementCurve");
        build(kind.m_FlightScaleCurve, key + "m_FlightScaleCurve");
    }
    for (std::size_t i = 0; i < m_Destinations.size(); ++i)
    {
        const std::string key = "m_Destinations[" + std::to_string(i) + "].";
        build(m_Destinations[i].m_RotationCurve, key + "m_RotationCurve");
        build(m_Destinations[i].m_SwayCurve, key + "m_SwayCurve");
    }
    build(m_Collectable.m_VerticalCurve, "m_Collectable.m_VerticalCurve");
    build(m_Collectable.m_HorizontalCurve, "m_Collectable.m_HorizontalCurve");
    return problems;
}

// Changes nothing and does not stop at the first problem, so one run lists all that it finds.
std::vector<std::string> cPickupSettings::CheckValues() const
{
    std::vector<std::string> problems;
    auto add = [&problems](const std::string& key, const std::string& message)
    { problems.push_back(key + ": " + message); };
    auto nonNegative = [&add](const std::string& key, float value)
    {
        // NaN is not below 0 and infinity is not either, so the sign test alone would let both
        // through.
        if (!std::isfinite(value) || value < 0.0f)
        {
            add(key, "must be a number of at least 0");
        }
    };
    auto checkLook = [&add](const std::string& key, const cLook& look)
    {
        if (!look.ShapeIndex())
        {
            add(key + ".m_sShape",
                "must be \"rectangle\", \"rounded\" or \"circle\", not \"" + look.m_sShape + "\"");
        }
        if (!IsColor(look.m_sColor))
        {
            add(key + ".m_sColor", "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        // Outline and label colours may be left out, since their getters supply a fallback; the
        // fill colour above gets no such exemption.
        if (!look.m_sOutlineColor.empty() && !IsColor(look.m_sOutlineColor))
        {
            add(key + ".m_sOutlineColor", "must be empty or a colour");
        }
        if (!look.m_sLabelColor.empty() && !IsColor(look.m_sLabelColor))
        {
            add(key + ".m_sLabelColor", "must be empty or a colour");
        }
        // Written as "not above 0" so that NaN, for which every comparison is false, is reported
        // as well.
        if (!(look.m_Size[0] > 0.0f) || !(look.m_Size[1] > 0.0f))
        {
            add(key + ".m_Size", "must be above 0 both ways");
        }
    };

    // Holds the ids already seen. Unknown names are never inserted, so two entries with the same
    // misspelling are each reported as unknown, not as a repeat.
    std::set<int> kinds;
    for (std::size_t i = 0; i < m_AllPickups.size(); ++i)
    {
        const cKind& kind = m_AllPickups[i];
        const std::string key = "m_AllPickups[" + std::to_string(i) + "]";
        const auto type = cPickupManager::ParsePickupType(kind.m_sPickupType);
        if (!type)
        {
            add(key + ".m_sPickupType", "is not a pickup kind (\"" + kind.m_sPickupType + "\")");
        }
        else if (!kinds.insert(static_cast<int>(*type)).second)
        {
            add(key + ".m_sPickupType", "appears twice (" + kind.m_sPickupType + ")");
        }
        // ParseSound answers NOT_SET for a name it does not know. A kind that asks for NOT_SET on
        // purpose has to be let through first, or it would be reported as an error.
        if (kind.m_sPickupSound != "NOT_SET" &&
            cAudioTables::ParseSound(kind.m_sPickupSound) == cAudioManager::eSound::NOT_SET)
        {
            add(key + ".m_sPickupSound", "is not a sound (\"" + kind.m_sPickupSound + "\")");
        }
        checkLook(key + ".m_Look", kind.m_Look);
        nonNegative(key + ".m_Trail.m_fTime", kind.m_Trail.m_fTime);
        nonNegative(key + ".m_Trail.m_fStartWidth", kind.m_Trail.m_fStartWidth);
        nonNegative(key + ".m_Trail.m_fEndWidth", kind.m_Trail.m_fEndWidth);
        // Checked even when the trail time is 0 and no trail will be built.
        if (!IsColor(kind.m_Trail.m_sColor))
        {
            add(key + ".m_Trail.m_sColor", "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        if (kind.m_StartingCapacity < 0)
        {
            add(key + ".m_StartingCapacity", "cannot be negative");
        }
        if (kind.m_MaxSpawn < 1)
        {
            add(key + ".m_MaxSpawn", "must be at least 1");
        }
        nonNegative(key + ".m_DelayPerPickup", kind.m_DelayPerPickup);
        nonNegative(key + ".m_ExplodeRadius", kind.m_ExplodeRadius);
        nonNegative(key + ".m_ExplodeTime", kind.m_ExplodeTime);
        nonNegative(key + ".m_WaitTime", kind.m_WaitTime);
        nonNegative(key + ".m_FlightTime", kind.m_FlightTime);
        nonNegative(key + ".m_StartScale", kind.m_StartScale);
        nonNegative(key + ".m_ExplodeScale", kind.m_ExplodeScale);
        nonNegative(key + ".m_FlightScale", kind.m_FlightScale);
    }

    std::set<int> destinations;
    for (std::size_t i = 0; i < m_Destinations.size(); ++i)
    {
        const cDestination& destination = m_Destinations[i];
        const std::string key = "m_Destinations[" + std::to_string(i) + "]";
        // PlaceDestinationsFromData skips an entry with an unknown target or page without a
        // message, so these checks are what brings it to notice.
        const auto id = cPickupManager::ParseDestination(destination.m_sPickupDestination);
        if (!id)
        {
            add(key + ".m_sPickupDestination",
                "is not a pickup destination (\"" + destination.m_sPickupDestination + "\")");
        }
        else if (!destinations.insert(static_cast<int>(*id)).second)
        {
            add(key + ".m_sPickupDestination", "appears twice (" + destination.m_sPickupDestination + ")");
        }
        if (!cPage::ParsePage(destination.m_sPage))
        {
            add(key + ".m_sPage", "is not a page (\"" + destination.m_sPage + "\")");
        }
        // An empty path would resolve to the page itself, and the whole page would become the
        // target.
        if (destination.m_sObject.empty())
        {
            add(key + ".m_sObject", "must name an element of the page");
        }
        if (destination.m_RotationsPerPickup < 0)
        {
            add(key + ".m_RotationsPerPickup", "cannot be negative");
        }
        nonNegative(key + ".m_DurationPerPickup", destination.m_DurationPerPickup);
        nonNegative(key + ".m_SwayDuration", destination.m_SwayDuration);
    }

    const cCollectable& collectable = m_Collectable;
    // The shared check accepts 0, which is not allowed here, so this value has its own test.
    if (!std::isfinite(collectable.m_fTimeMod) || collectable.m_fTimeMod <= 0.0f)
    {
        add("m_Collectable.m_fTimeMod", "must be above 0 (a thrown like would never land)");
    }
    nonNegative("m_Collectable.m_DestinationOffsetMod", collectable.m_DestinationOffsetMod);
    nonNegative("m_Collectable.m_fDeathTime", collectable.m_fDeathTime);
    if (!(collectable.m_fColliderRadius > 0.0f))
    {
        add("m_Collectable.m_fColliderRadius", "must be above 0 (a like could not be tapped)");
    }
    checkLook("m_Collectable.m_LikeLook", collectable.m_LikeLook);
    checkLook("m_Collectable.m_CoinLook", collectable.m_CoinLook);

    for (std::size_t i = 0; i < m_Waypoints.size(); ++i)
    {
        for (float value : m_Waypoints[i])
        {
            if (!std::isfinite(value))
            {
                add("m_Waypoints[" + std::to_string(i) + "]", "must be three numbers");
                // One message per waypoint is enough, even when several of its numbers are bad.
                break;
            }
        }
    }

    const cCoinSpaff& spaff = m_CoinSpaff;
    if (spaff.m_iMaxCount < 1)
    {
        add("m_CoinSpaff.m_iMaxCount", "must be at least 1 (coin popups would never show)");
    }
    // Zero is refused along with negative numbers and NaN, a stricter rule than for the pickup
    // times above.
    if (!(spaff.m_fSpaffDelay > 0.0f))
    {
        add("m_CoinSpaff.m_fSpaffDelay", "must be above 0");
    }
    if (!(spaff.m_fTime > 0.0f))
    {
        add("m_CoinSpaff.m_fTime", "must be above 0");
    }
    checkLook("m_CoinSpaff.m_Look", spaff.m_Look);
    return problems;
}

void cPickupSettings::ValidateDataFile(std::vector<std::string>& problems)
{
    // Created before the load so that it can gather the warnings raised while the file is read.
    Json::WarningCollector collector;
    // A local copy, so checking the file leaves the settings of a running game alone.
    cPickupSettings settings;
    const bool loaded = Json::LoadDataFile(DATA_FILE, settings);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // The collected warnings have been added by now. Without a loaded file, the checks below would
    // judge default values and not the data.
    if (!loaded)
    {
        return;
    }
    // Building is the only step that shows whether a curve's keys are usable, as CheckValues does
    // not look at curves.
    for (const std::string& problem : settings.BuildCurves())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
    for (const std::string& problem : settings.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
