#pragma once
// One cake tier of the tier table (tier = index in the table). The table is editor data,
// data/config/tiers.json (data/config/tiers.md gives the balancing reasons), loaded by
// cMergeItemDataTable; remote data may overwrite it (a remote asset).
//
// Pictures are drawn from shapes and colours (cPicture): no image files.

#include "core/currency/cCurrencyTier.h"
#include "core/utils/cTransform.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "engine/Visit.h"

#include <cstdint>
#include <string>

class cMergeItemData
{
public:
    // A 2D vector as the data holds it ([0, 2]: x, then y).
    struct cVector2
    {
        static constexpr bool JSON_AS_ARRAY = true;
        float x = 0.0f;
        float y = 0.0f;
        template <class V> void Visit(V& v)
        {
            v("x", x);
            v("y", y);
        }
    };

    // A 3D vector as the data holds it ([x, y, z]).
    struct cVector3
    {
        static constexpr bool JSON_AS_ARRAY = true;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        template <class V> void Visit(V& v)
        {
            v("x", x);
            v("y", y);
            v("z", z);
        }
        Vec3 ToVec3() const { return {x, y, z}; }
    };

    // A cake picture: a body of one shape and colour, a band of frosting across its top, a topping
    // dot and a short label. Colours are "#RRGGBB" or "#RRGGBBAA"; an empty colour draws no part.
    struct cPicture
    {
        std::string m_sShape = "rounded"; // "rectangle", "rounded" or "circle"
        std::string m_sColor = "#FFFFFF";
        std::string m_sFrosting;
        std::string m_sTopping;
        std::string m_sOutline;
        std::string m_sLabel;
        std::string m_sLabelColor = "#5A3222";
        template <class V> void Visit(V& v)
        {
            v("m_sShape", m_sShape);
            v("m_sColor", m_sColor);
            v("m_sFrosting", m_sFrosting);
            v("m_sTopping", m_sTopping);
            v("m_sOutline", m_sOutline);
            v("m_sLabel", m_sLabel);
            v("m_sLabelColor", m_sLabelColor);
        }
        // The engine sprite of the body (shape, colour, outline, label); name = the tier's term.
        Sprite ToSprite(const std::string& name) const;
        // False with a reason when the shape or a colour cannot be read.
        bool Check(std::string& error) const;
    };

    // A stored placement as the data holds it.
    struct cPlacement
    {
        cVector3 m_Position;
        cVector3 m_Rotation;
        cVector3 m_Scale{1.0f, 1.0f, 1.0f};
        template <class V> void Visit(V& v)
        {
            v("m_Position", m_Position);
            v("m_Rotation", m_Rotation);
            v("m_Scale", m_Scale);
        }
        cTransform ToTransform() const
        {
            return {m_Position.ToVec3(), m_Rotation.ToVec3(), m_Scale.ToVec3()};
        }
    };

    cCurrencyTier m_StartingPrice;    // first coin price in the shop; the bin refunds a share
    float m_fPriceMultiplier = 1.13f; // shop price growth per purchase
    std::int32_t m_iMaxPriceIncrements = 100;
    float m_fTimeToEarn = 1.0f; // seconds: one earning cycle and a customer's eating time
    cCurrencyTier m_EarnPerSecond;
    std::int32_t m_EarnXP = 0; // XP added when a merge produces this tier
    std::int32_t m_Level = 0;  // the tier's index; overwritten when the board is created
    std::string m_Title;       // localisation term of the display name
    cPicture m_Image;          // the picture on the board
    cVector2 m_ImagePosOffset;
    float m_ImageScale = 1.0f;
    cPicture m_3DImage;        // the picture on a table
    cVector2 m_DropLevels;     // x lowest, y highest level of standard boxes while this is the highest tier
    cVector2 m_SpawnIntervals; // seconds: x shortest, y longest box-timer interval
    cPlacement m_FlagTransform;
    cCurrencyTier m_UnlockingReward;      // coins for reaching this tier the first time
    cCurrencyTier m_UnlockingShareReward; // coins for sharing the new tier

    template <class V> void Visit(V& v)
    {
        v("m_StartingPrice", m_StartingPrice);
        v("m_fPriceMultiplier", m_fPriceMultiplier);
        v("m_iMaxPriceIncrements", m_iMaxPriceIncrements);
        v("m_fTimeToEarn", m_fTimeToEarn);
        v("m_EarnPerSecond", m_EarnPerSecond);
        v("m_EarnXP", m_EarnXP);
        v("m_Level", m_Level);
        v("m_Title", m_Title);
        v("m_Image", m_Image);
        v("m_ImagePosOffset", m_ImagePosOffset);
        v("m_ImageScale", m_ImageScale);
        v("m_3DImage", m_3DImage);
        v("m_DropLevels", m_DropLevels);
        v("m_SpawnIntervals", m_SpawnIntervals);
        v("m_FlagTransform", m_FlagTransform);
        v("m_UnlockingReward", m_UnlockingReward);
        v("m_UnlockingShareReward", m_UnlockingShareReward);
    }

    // m_fTimeToEarn x the VIP earning-time factor (cVIPPassManager; 1 while it does not exist).
    float GetTimeToEarn() const;
    // Without bonus: m_EarnPerSecond; with bonus: times the income multiplier (cBonusManager, every
    // share; the VIP-customer share as asked) when it is above 1.
    cCurrencyTier GetEarnPerSecond(bool includeBonus, bool premiumCustomers) const;
    // The coins of one earning: GetEarnPerSecond(true, true) x GetTimeToEarn.
    cCurrencyTier GetEarnedMoney() const;
    // Uniform whole number from the truncated m_DropLevels.x to the truncated .y, both included
    // (the bottom when the range is empty or reversed).
    std::int32_t GetDropLevel() const;
    std::int32_t GetMinDropLevel() const;
    // Uniform value from m_SpawnIntervals.x to .y, both included.
    float GetSpawnInterval() const;
    // AddCurrency(COINS, m_UnlockingReward) / (COINS, m_UnlockingShareReward).
    void GiveUnlockReward() const;
    void GiveShareReward() const;
    // The translation of m_Title in the given language (the current one when empty); "Error" when
    // the term has no translation.
    std::string GetTitle(const std::string& forceLanguage = {}) const;
};
