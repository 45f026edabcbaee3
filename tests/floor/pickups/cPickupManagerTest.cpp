/*
 * Steps a shop frame by frame and checks how pickups are spawned, flown, pooled and credited by
 * the pickup manager. A typical test changes a row of the kind table, spawns from a canvas or
 * world point, runs until the pickups land, and then compares the coin balance, the likes and the
 * amount still in flight. The shop is built before the test body starts, so a test that needs
 * another table must quit the world, reset the currency statics and build again. The trail test
 * has its own fixture, because its rows must be changed before the pool is made and its frames
 * need a renderer that records draw calls.
 */
#include "tests/floor/pickups/PickupFixture.h"

#include "core/Main.h"
#include "engine/Render.h"
#include "engine/fx/TrailRenderer.h"
#include "floor/pickups/cPickupParticles.h"
#include "floor/pickups/cPickupSource.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
using namespace PickupTest;

// The shop is ready when a test body starts. Changes made through GetRow therefore act on the next
// spawn, but come too late for the pool that was filled while the shop was built.
class PickupManager : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        BuildShop();
    }

    // Runs until every pickup of the kind has landed (at most 10 s).
    void Land(ePickupType type)
    {
        // The frame limit turns a pickup that never lands into a failed check instead of an
        // endless loop. The ASSERT below ends only this helper, so the calling test still goes on
        // to its own checks.
        for (int i = 0; i < 600 && Flying(type) > 0; ++i)
        {
            Frame(FRAME);
        }
        ASSERT_EQ(Flying(type), 0);
    }
};

TEST_F(PickupManager, ABurstSplitsTheAmountAndTheInFlightAmountNeverGoesBelowZero)
{
    // 7 coins over 3 pickups is 7 / 3 rounded up, so each carries 3 and together they carry 9. If
    // each landing takes off its 3, the count goes 7, 4, 1 and must then stop at 0 instead of
    // reaching -2.
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE, Vec3{540, 600, 0}, 7);

    EXPECT_EQ(Flying(ePickupType::COINS), 3);
    for (const cPickup* pickup : m_Manager->GetRow(ePickupType::COINS)->m_Instances)
    {
        if (pickup->IsInFlight())
        {
            EXPECT_EQ(pickup->m_nPerPickup, 3);
        }
    }
    // The amount in flight is the 7 that was asked for, not the 9 that the rounded shares add up
    // to.
    EXPECT_EQ(m_Manager->GetPickupAmount(ePickupType::COINS), 7);
    Land(ePickupType::COINS);
    EXPECT_EQ(m_Manager->GetPickupAmount(ePickupType::COINS), 0);
}

TEST_F(PickupManager, EachHappyThumbAddsExactlyOneLikeWhateverItCarries)
{
    cPickupManager::cPickupData& row = *m_Manager->GetRow(ePickupType::THUMB_HAPPY);
    // The default row sends a single thumb, so the limit is raised to get three arrivals from one
    // spawn.
    row.m_MaxSpawn = 3;
    m_Manager->SpawnUIPickup(ePickupType::THUMB_HAPPY, eDestination::THUMB_BAR, Vec3{540, 600, 0}, 7);
    // Likes are paid on landing, so the spawn alone must leave them unchanged.
    EXPECT_EQ(Likes(), 0.0);

    Land(ePickupType::THUMB_HAPPY);

    // 3 thumbs landed, so 3 likes, although the spawn carried 7 and each thumb holds a share of
    // more than one.
    EXPECT_EQ(Likes(), 3.0);
}

TEST_F(PickupManager, SpawnsOfNothingOrToNothingDoNothing)
{
    struct Case
    {
        const char* m_sName;
        ePickupType m_Type;
        eDestination m_Destination;
        int m_nAmount;
    };
    // Each case breaks one argument of an otherwise valid spawn. COUNT and NOT_SET are no usable
    // table entries, so they must be refused before they serve as an index, in the spawn and in
    // GetPickupAmount alike.
    const Case cases[] = {
        {"amount 0", ePickupType::COINS, eDestination::COIN_BALANCE, 0},
        {"negative amount", ePickupType::COINS, eDestination::COIN_BALANCE, -2},
        {"kind without a row", ePickupType::GEM_SMALL, eDestination::COIN_BALANCE, 1},
        {"kind outside the table", ePickupType::COUNT, eDestination::COIN_BALANCE, 1},
        {"target not registered", ePickupType::COINS, eDestination::STORE_BUTTON, 1},
        {"target outside the table", ePickupType::COINS, eDestination::NOT_SET, 1},
    };
    for (const Case& c : cases)
    {
        m_Manager->SpawnUIPickup(c.m_Type, c.m_Destination, Vec3{540, 600, 0}, c.m_nAmount);
        // The coins are checked in every case, also for other kinds, so a bad kind that ended up
        // in the coin row would show. The name tells which case failed.
        EXPECT_EQ(Flying(ePickupType::COINS), 0) << c.m_sName;
        EXPECT_EQ(m_Manager->GetPickupAmount(c.m_Type), 0) << c.m_sName;
    }
    // This overload looks up its start point by source id. Nothing has registered SPINNER here;
    // the same call launches a coin in TheFirstHolderOfAnIdKeepsIt, where a source exists.
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE,
                             cPickupManager::ePickupSource::SPINNER, 1);
    EXPECT_EQ(Flying(ePickupType::COINS), 0) << "source not registered";
}

TEST_F(PickupManager, ALikeOrCoinThatCannotFlyIsCreditedAtOnce)
{
    // No row for the floor coin's kind, no target for the like: the rewards still reach the player.
    m_Manager->m_Pickups[static_cast<std::size_t>(ePickupType::COINS_3D)] = nullptr;
    // With its target gone the thumb has nowhere to land, so the like can't wait for an arrival
    // that would never come.
    m_Manager->UnregisterPickupDestination(m_LikeBar);

    // The count of 1 and the reward of 250 are separate arguments; the balance must grow by the
    // reward.
    m_Manager->SpawnWorldPickup(ePickupType::COINS_3D, eDestination::COIN_BALANCE, Vec3{0, 0, 1}, 1, 0.0f,
                                Coins(250.0));
    m_Manager->SpawnWorldPickup(ePickupType::THUMB_HAPPY, eDestination::THUMB_BAR, Vec3{0, 0, 1}, 1);

    EXPECT_EQ(CoinBalance(), 250.0);
    EXPECT_EQ(Likes(), 1.0);
    // A thumb that was credited at once must not stay counted as in flight, since no landing would
    // ever take it off again.
    EXPECT_EQ(m_Manager->GetPickupAmount(ePickupType::THUMB_HAPPY), 0);
}

TEST_F(PickupManager, EffectsOnlyOnFirstPlaysOnceButEveryArrivalIsHeard)
{
    // The flag limits the effects event to the first landing of a burst. The killed event ignores
    // it, because listeners need the amount of each arrival.
    m_Manager->GetRow(ePickupType::COINS)->m_EffectsOnlyOnFirst = true;
    int effects = 0;
    std::vector<int> arrivals;
    // Both handlers write to locals of this test, so the coins have to land before it returns;
    // Land sees to that.
    m_CoinBalance->m_OnPickupEffectsEvent.Add(this, 0, [&effects](int) { ++effects; });
    m_CoinBalance->m_OnPickupKilledEvent.Add(this, 0,
                                             [&arrivals](int amount) { arrivals.push_back(amount); });

    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE, Vec3{540, 600, 0}, 3);
    Land(ePickupType::COINS);

    EXPECT_EQ(effects, 1);
    // 3 coins over 3 pickups is 1 each, so three separate arrivals of 1 and not a single one of 3.
    EXPECT_EQ(arrivals, (std::vector<int>{1, 1, 1}));
}

TEST_F(PickupManager, AFloorCoinsAmountIsCreditedOnceByTheFirstPickup)
{
    m_Manager->GetRow(ePickupType::COINS_3D)->m_MaxSpawn = 3;
    // The delay spreads the landings, which leaves a moment where the first coin is down and the
    // others still fly.
    m_Manager->GetRow(ePickupType::COINS_3D)->m_DelayPerPickup = 0.2f;
    m_Manager->SpawnWorldPickup(ePickupType::COINS_3D, eDestination::COIN_BALANCE, Vec3{0, 0, 1}, 3, 0.0f,
                                Coins(40.0));
    // The reward travels with the pickup and is not paid at the spawn.
    EXPECT_EQ(CoinBalance(), 0.0);

    // The first lands 0.2 s before the second.
    Run(0.1f + 0.5f + 0.05f);
    // After 0.65 s only the first coin has landed, at about 0.6 s; the second follows at about 0.8
    // s. The full 40 is already there, so the reward isn't split among the three.
    EXPECT_EQ(CoinBalance(), 40.0);
    Land(ePickupType::COINS_3D);
    // The later landings add nothing. Paying on each of them would give 120.
    EXPECT_EQ(CoinBalance(), 40.0);
}

TEST_F(PickupManager, APickupFliesFromItsSourceToItsTarget)
{
    cPickupManager::cPickupData& row = *m_Manager->GetRow(ePickupType::COINS);
    // A burst would push the coin away from its source before the flight and move the halfway
    // point with it.
    row.m_ExplodeRadius = 0.0f;
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE, Vec3{500, 700, 0}, 1);
    const cPickup* pickup = nullptr;
    // The pool also holds resting copies. An amount of 1 launches one coin, so the loop ends with
    // that one, and a null pointer means that nothing was launched.
    for (const cPickup* p : row.m_Instances)
    {
        pickup = p->IsInFlight() ? p : pickup;
    }
    ASSERT_NE(pickup, nullptr);
    EXPECT_FALSE(pickup->m_bVisible); // hidden until its first frame

    Run(0.1f + 0.25f); // burst over, half the flight
    // The middle in x is (500 + 200) / 2 = 350 and in y (700 + 1800) / 2 = 1250 upwards, which is
    // 1920 - 1250 = 670 from the top. Half the time is half the way only while the movement curve
    // gives 0.5 at 0.5.
    const Rect rect = pickup->m_RectTransform->ScreenRect();
    // Halfway from (500, 700) to the coin balance's pivot (200, 1800), in screen pixels (y down).
    EXPECT_NEAR(rect.Center().x, 350.0f, 12.0f);
    EXPECT_NEAR(rect.Center().y, 1920.0f - 1250.0f, 12.0f);
    EXPECT_TRUE(pickup->m_bVisible);
}

TEST_F(PickupManager, FiveQuickArrivalsAddFiveSpinsOfTurnsAndTime)
{
    m_CoinBalance->m_Rotate = true;
    m_CoinBalance->m_RotationsPerPickup = 2;
    m_CoinBalance->m_DurationPerPickup = 0.5f;
    // No frame runs between the calls, so each one adds to an effect that has not advanced yet: 5
    // x 2 turns is 3600 degrees, and 5 x 0.5 s is 2.5 s.
    for (int i = 0; i < 5; ++i)
    {
        m_CoinBalance->DoEffects(1);
    }
    EXPECT_EQ(m_CoinBalance->m_State, cPickupDestination::eState::ROTATE);
    EXPECT_FLOAT_EQ(m_CoinBalance->m_fCurrentRotation, 5 * 2 * 360.0f);
    EXPECT_FLOAT_EQ(m_CoinBalance->m_fDuration, 2.5f);

    // This is just past the 2.5 s. The rotation must be back at exactly 0, or the next spin would
    // start from a tilted icon.
    Run(2.6f);
    EXPECT_EQ(m_CoinBalance->m_State, cPickupDestination::eState::IDLE);
    EXPECT_FLOAT_EQ(m_CoinBalance->m_fCurrentRotation, 0.0f);
}

TEST_F(PickupManager, SprinklesWaitTheirDelayAndNeverRestartWhilePlaying)
{
    cPickupParticles* sprinkles = m_Manager->m_Sprinkles;
    ASSERT_NE(sprinkles, nullptr);
    m_Manager->ShowSprinkles(1.0f);
    // 0.9 s is still inside the delay of 1 s; the next 0.2 s brings the total to 1.1 s and passes
    // it.
    Run(0.9f);
    EXPECT_FALSE(sprinkles->IsPlaying());
    Run(0.2f);
    EXPECT_TRUE(sprinkles->IsPlaying());

    m_Manager->ShowSprinkles(1.0f); // while playing: nothing
    // A second show that was accepted would have left 1 s on the delay and restarted the sprinkles
    // once it ran out.
    EXPECT_LE(m_Manager->m_fSprinklesDelay, 0.0f);
}

// With no sprinkles waiting the manager leaves the frame's steps; a delayed show wakes it.
TEST_F(PickupManager, ADelayedShowWakesTheRestingManager)
{
    cPickupParticles* sprinkles = m_Manager->m_Sprinkles;
    ASSERT_NE(sprinkles, nullptr);
    // The manager needs some frames to find that nothing is waiting and to leave the steps.
    Run(0.1f);
    ASSERT_TRUE(m_Manager->FrameStepsAsleep());
    m_Manager->ShowSprinkles(0.5f);
    // No frame has run since the show, so the call itself must do the waking. A sleeping manager
    // gets no step in which it could notice the new delay.
    EXPECT_FALSE(m_Manager->FrameStepsAsleep());
    Run(0.4f);
    EXPECT_FALSE(sprinkles->IsPlaying());
    Run(0.2f);
    EXPECT_TRUE(sprinkles->IsPlaying());
    // Only the countdown needs the manager's steps. It rests again as soon as the sprinkles have
    // started, even while they are still playing.
    EXPECT_TRUE(m_Manager->FrameStepsAsleep());
}

TEST_F(PickupManager, AFullPoolGrowsWithAWarningAndTheSearchResumesWhereItEnded)
{
    cPickupManager::cPickupData& row = *m_Manager->GetRow(ePickupType::THUMB_HAPPY);
    ASSERT_EQ(row.m_Instances.size(), 4u);
    Log::Capture log;
    // Each spawn takes one thumb and no frame runs in between, so the first four use up the pool
    // of 4 and the fifth finds no resting copy.
    for (int i = 0; i < 5; ++i)
    {
        m_Manager->SpawnUIPickup(ePickupType::THUMB_HAPPY, eDestination::THUMB_BAR, Vec3{540, 600, 0}, 1);
    }
    EXPECT_EQ(row.m_Instances.size(), 5u);
    EXPECT_EQ(
        log.Count("Having to instantiate a new THUMB_HAPPY pickup. Maybe up the m_StartingCapacity for it?"),
        1);
    // Four takes from the pool leave the index at 4, and the added fifth copy must not move it to
    // 5.
    EXPECT_EQ(row.m_nInstanceIndex, 4); // a new copy leaves the index where it was

    Land(ePickupType::THUMB_HAPPY);
    EXPECT_EQ(Likes(), 5.0);
    // With all thumbs landed, the copy above the starting capacity can be dropped, which brings
    // the pool from 5 back to 4.
    m_Manager->OnLowMemory();
    EXPECT_EQ(row.m_Instances.size(), 4u);
}

TEST_F(PickupManager, OnLowMemoryKeepsPickupsInFlight)
{
    cPickupManager::cPickupData& row = *m_Manager->GetRow(ePickupType::THUMB_HAPPY);
    for (int i = 0; i < 6; ++i)
    {
        m_Manager->SpawnUIPickup(ePickupType::THUMB_HAPPY, eDestination::THUMB_BAR, Vec3{540, 600, 0}, 1);
    }
    // All 6 are in the air, 2 of them above the starting capacity of 4. Dropping those 2 now would
    // lose their likes, so the trim must leave them alone.
    m_Manager->OnLowMemory();
    EXPECT_EQ(row.m_Instances.size(), 6u);
    Land(ePickupType::THUMB_HAPPY);
    EXPECT_EQ(Likes(), 6.0);
}

TEST_F(PickupManager, TheFirstHolderOfAnIdKeepsIt)
{
    GameObject* ui = m_Scene->Find("UI");
    // The second bar claims an id that the like bar already holds. Replacing the holder would send
    // thumbs to the wrong place, so the lookup stays as it was and registering again returns
    // false.
    cPickupDestination* second = MakeDestination(*ui, "OtherBar", eDestination::THUMB_BAR, {0, 0});
    EXPECT_EQ(m_Manager->GetDestination(eDestination::THUMB_BAR), m_LikeBar);
    EXPECT_FALSE(m_Manager->RegisterPickupDestination(second));

    // The object stays inactive until its id is set, so the source wakes up as SPINNER and not
    // with the default id.
    GameObject* sourceObject = ui->CreateChild("Wheel", false);
    sourceObject->AddComponent<RectTransform>()->SetAnchored({0, 0}, {10, 10}, {300, 900});
    auto* source = sourceObject->AddComponent<cPickupSource>();
    source->m_PickupSource = cPickupManager::ePickupSource::SPINNER;
    sourceObject->SetActive(true);
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE,
                             cPickupManager::ePickupSource::SPINNER, 1);
    EXPECT_EQ(Flying(ePickupType::COINS), 1);
}

TEST_F(PickupManager, TotalDurationIsZeroForAKindWithoutARow)
{
    // The total is 0.1 s of burst plus 0.5 s of flight.
    EXPECT_FLOAT_EQ(m_Manager->GetPickupTotalDuration(ePickupType::COINS), 0.1f + 0.5f);
    Log::Capture log;
    EXPECT_EQ(m_Manager->GetPickupTotalDuration(ePickupType::GEM_LARGE), 0.0f);
    EXPECT_TRUE(log.Contains("no pickup row for GEM_LARGE"));
}

TEST_F(PickupManager, TwoRowsOfOneKindKeepTheFirst)
{
    // The rows are read while the shop is built, so the shop from SetUp has to go first. Statics
    // outlive the world, which is why the currency is reset separately.
    World::Get().Quit();
    CurrencyTest::ResetStatics();
    // The warning about the second row comes during BuildShop, so the capture must start before
    // it.
    Log::Capture log;
    auto rows = DefaultRows();
    rows.push_back(Row(ePickupType::THUMB_HAPPY, 9, 1));
    BuildShop(rows);
    EXPECT_TRUE(log.Contains("Pickup kind THUMB_HAPPY has two rows"));
    EXPECT_EQ(m_Manager->GetRow(ePickupType::THUMB_HAPPY)->m_MaxSpawn, 1);
}

TEST_F(PickupManager, APointOfTheShopMapsToTheCanvasFromItsCentre)
{
    // The point the camera looks at is the middle of the screen: the canvas centre.
    const Vec3 centre = m_Camera->ViewportToWorldPoint({0.5f, 0.5f, 20.0f});
    const Vec3 canvas = m_Manager->CalculateSourcePosition(centre);
    EXPECT_NEAR(canvas.x, 0.0f, 0.01f);
    EXPECT_NEAR(canvas.y, 0.0f, 0.01f);

    // One unit up shows cos(35°) x PixelsPerUnit pixels up through the pitched camera; the ratio is the
    // world units per canvas unit (the canvas is the screen here).
    const float up = m_Camera->PixelsPerUnit() * std::cos(35.0f * std::numbers::pi_v<float> / 180.0f);
    // The ratio is the inverse of the pixels per unit. cos(35°) is about 0.819, so a camera with
    // 100 pixels per unit would show one unit as about 82 pixels and give about 0.0122.
    EXPECT_NEAR(m_Manager->CalculateSourceWorldToScreenCoordinateRatio(centre), 1.0f / up, 1e-5f);
}

TEST_F(PickupManager, WithoutAMainCameraTheShopMapsToTheCentreAndNothingIsMeasured)
{
    // Switching off the camera's object leaves the shop without a main camera.
    m_Camera->GetGameObject()->SetActive(false);
    const Vec3 canvas = m_Manager->CalculateSourcePosition({1, 2, 3});
    // Canvas positions count from the centre, so the zero vector is the middle of the screen. The
    // ratio of 0 below stands for no measurement.
    EXPECT_EQ(canvas, Vec3{});
    EXPECT_EQ(m_Manager->CalculateSourceWorldToScreenCoordinateRatio({1, 2, 3}), 0.0f);
}

TEST_F(PickupManager, TheRowsOfTheDataLeaveNothingOutOfRange)
{
    // Numbers out of range are pulled to the nearest usable value: a spawn limit of 0 becomes 1, a
    // capacity of -3 becomes 0 and a flight time of -1 becomes 0. An unknown sound becomes NOT_SET
    // and the row stays usable.
    cPickupSettings::cKind kind;
    kind.m_sPickupType = "COINS";
    kind.m_MaxSpawn = 0;
    kind.m_StartingCapacity = -3;
    kind.m_FlightTime = -1.0f;
    kind.m_sPickupSound = "NOT_A_SOUND";
    const auto row = cPickupManager::cPickupData::FromSettings(kind);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->m_MaxSpawn, 1);
    EXPECT_EQ(row->m_StartingCapacity, 0);
    EXPECT_EQ(row->m_FlightTime, 0.0f);
    EXPECT_EQ(row->m_PickupSound, cAudioManager::eSound::NOT_SET);
    // Curves left out are straight ramps.
    EXPECT_FLOAT_EQ(row->m_FlightMovementCurve.Evaluate(0.25f), 0.25f);

    // A row whose kind is unknown has no place in the table, so the whole row is refused instead
    // of corrected.
    kind.m_sPickupType = "NOT_A_KIND";
    Log::Capture log;
    EXPECT_FALSE(cPickupManager::cPickupData::FromSettings(kind));
}

// The data file's rows and the rows made in code are one record with two sets of defaults: a key
// left out of the file keeps the file's default through FromSettings, a row made in code starts
// from plain values.
TEST(PickupRows, TheFileAndTheCodeEachKeepTheirOwnDefaults)
{
    using Kind = cPickupSettings::cKind;
    struct Case
    {
        const char* m_sName;
        // A pointer to a member lets one loop read the same field from both records. It works on
        // the manager's row because that row is itself a cKind.
        float Kind::*m_Field;
        float m_fFromFile;
        float m_fInCode;
    };
    const Case cases[] = {
        {"m_DelayPerPickup", &Kind::m_DelayPerPickup, 0.05f, 0.0f},
        {"m_StartScale", &Kind::m_StartScale, 0.5f, 1.0f},
        {"m_ExplodeRadius", &Kind::m_ExplodeRadius, 80.0f, 0.0f},
        {"m_ExplodeScale", &Kind::m_ExplodeScale, 1.0f, 1.0f},
        {"m_ExplodeTime", &Kind::m_ExplodeTime, 0.3f, 0.0f},
        {"m_WaitTime", &Kind::m_WaitTime, 0.2f, 0.0f},
        {"m_FlightScale", &Kind::m_FlightScale, 0.8f, 1.0f},
        {"m_FlightTime", &Kind::m_FlightTime, 0.6f, 0.0f},
        {"m_RotateSpeed", &Kind::m_RotateSpeed, 0.0f, 0.0f},
    };
    Kind kind;
    // The kind must be a known name, or FromSettings returns nothing. The fields left alone keep
    // the file's defaults, which is what the loop compares.
    kind.m_sPickupType = "COINS";
    const auto fromFile = cPickupManager::cPickupData::FromSettings(kind);
    ASSERT_TRUE(fromFile);
    const cPickupManager::cPickupData inCode;
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ((*fromFile).*c.m_Field, c.m_fFromFile) << c.m_sName;
        EXPECT_FLOAT_EQ(inCode.*c.m_Field, c.m_fInCode) << c.m_sName;
    }
    EXPECT_EQ(fromFile->m_StartingCapacity, 5);
    EXPECT_EQ(fromFile->m_MaxSpawn, 5);
    EXPECT_TRUE(fromFile->m_SoundOnlyOnFirst);
    EXPECT_FALSE(fromFile->m_EffectsOnlyOnFirst);
    EXPECT_FALSE(fromFile->m_Rotate);
    EXPECT_EQ(inCode.m_StartingCapacity, 0);
    EXPECT_EQ(inCode.m_MaxSpawn, 1);
    EXPECT_FALSE(inCode.m_SoundOnlyOnFirst);
    EXPECT_FALSE(inCode.m_EffectsOnlyOnFirst);
    EXPECT_FALSE(inCode.m_Rotate);
    EXPECT_EQ(inCode.m_PickupType, ePickupType::NOT_SET);
    EXPECT_EQ(inCode.m_PickupSound, cAudioManager::eSound::NOT_SET);
}

// The shop reads the pickups' file once, for its coin popups; the overlay made with the pages takes
// its kinds from that copy, and reads the file itself only when no coin popups hold one.
TEST_F(PickupManager, TheOverlayTakesTheFileTheCoinPopupsHoldAndReadsItWithoutThem)
{
    // The delay of 7.5 and the single row with a limit of 9 mark this copy, so it can be told
    // apart from what the file holds.
    auto held = std::make_shared<cPickupSettings>();
    held->m_fSprinklesDelay = 7.5f;
    cPickupSettings::cKind kind;
    kind.m_sPickupType = "COINS";
    kind.m_MaxSpawn = 9;
    held->m_AllPickups = {kind};
    cCoinSpaffManager* spaffs = MakeCoinSpaffs();
    ASSERT_EQ(Main::CoinSpaffManager, spaffs);
    spaffs->m_Settings = held;

    // The page is created inactive and OnAwake is called by hand, so the overlay fills its table
    // without the page being shown.
    auto makeOverlay = [this](const char* name)
    {
        GameObject* page = m_Scene->CreateObject(name, false);
        auto* overlay = page->AddComponent<cPickupManager>();
        overlay->OnAwake(); // as the page does when it is created
        return overlay;
    };
    const cPickupManager* shared = makeOverlay("SharedPage");
    EXPECT_EQ(shared->m_fSprinklesDelay, 7.5f);
    ASSERT_EQ(shared->m_AllPickups.size(), 1u);
    EXPECT_EQ(shared->m_AllPickups[0].m_PickupType, ePickupType::COINS);
    EXPECT_EQ(shared->m_AllPickups[0].m_MaxSpawn, 9);

    // The coin popups still exist but hold no settings, which must send the next overlay to the
    // file.
    spaffs->m_Settings = nullptr;
    cPickupSettings file;
    ASSERT_TRUE(file.Load());
    // More than one row is required, so the file can't be mistaken for the one-row copy used
    // above.
    ASSERT_GT(file.m_AllPickups.size(), 1u);
    const cPickupManager* read = makeOverlay("ReadingPage");
    EXPECT_EQ(read->m_fSprinklesDelay, file.m_fSprinklesDelay);
    // The sizes must match before the loop uses one index for both tables.
    ASSERT_EQ(read->m_AllPickups.size(), file.m_AllPickups.size());
    for (std::size_t i = 0; i < file.m_AllPickups.size(); ++i)
    {
        EXPECT_EQ(read->m_AllPickups[i].m_MaxSpawn, file.m_AllPickups[i].m_MaxSpawn) << i;
    }
}

TEST_F(PickupManager, AnEmptyKindTableSpawnsNothingButStillCredits)
{
    // An empty table can't be set on a running shop, so it is rebuilt as in
    // TwoRowsOfOneKindKeepTheFirst.
    World::Get().Quit();
    CurrencyTest::ResetStatics();
    BuildShop({});
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE, Vec3{540, 600, 0}, 5);
    // The thumb has a target but no row, so it can't fly and its like is paid at once. The coins
    // above must not stay counted as in flight.
    m_Manager->SpawnWorldPickup(ePickupType::THUMB_HAPPY, eDestination::THUMB_BAR, Vec3{0, 0, 1}, 1);
    EXPECT_EQ(Likes(), 1.0);
    EXPECT_EQ(m_Manager->GetPickupAmount(ePickupType::COINS), 0);
}
// Fixture for drawing: the coin row gets a trail, and each frame's draw calls are recorded by a
// headless renderer.
class PickupTrails : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        std::vector<cPickupManager::cPickupData> rows = DefaultRows();
        for (cPickupManager::cPickupData& row : rows)
        {
            if (row.m_PickupType == ePickupType::COINS)
            {
                row.m_Trail = {0.3f, 24.0f, 0.0f, "#FFE27A"};
                // Without a burst the coin flies straight from its source. One coin per spawn and
                // a pool of one make sure that a second spawn reuses the same object.
                row.m_ExplodeRadius = 0.0f;
                row.m_MaxSpawn = 1;
                row.m_StartingCapacity = 1;
            }
        }
        BuildShop(rows);
        Render::SetCurrent(&m_Renderer);
    }
    void TearDown() override
    {
        // The renderer is a member of the fixture, so the global pointer to it is cleared before
        // the fixture goes away.
        Render::SetCurrent(nullptr);
        Fixture::TearDown();
    }

    HeadlessRenderer m_Renderer{true};
};

TEST_F(PickupTrails, AFlyingCoinDrawsItsTrailUnderItselfAndFliesAgainWithoutAStreak)
{
    cPickupManager::cPickupData& row = *m_Manager->GetRow(ePickupType::COINS);
    ASSERT_EQ(row.m_Instances.size(), 1u);
    cPickup* coin = row.m_Instances.front();
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE, Vec3{500, 700, 0}, 1);
    Run(0.1f + 0.25f); // burst over, half the flight

    Render::DrawFrame({0, 0, 0, 1});
    const std::vector<Render::Call>& calls = m_Renderer.Calls();
    const Rect coinRect = coin->m_RectTransform->ScreenRect();
    // The number of calls serves as "not found", because no valid index can reach it.
    std::size_t trail = calls.size();
    std::size_t picture = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        const Rect& r = calls[i].m_Rect;
        // The call must span the coin's centre horizontally, with one pixel of slack for rounding.
        const bool atCoin = r.x <= coinRect.Center().x + 1 && r.x + r.w >= coinRect.Center().x - 1;
        if (calls[i].m_Call == Render::eCall::GEOMETRY && atCoin && trail == calls.size())
        {
            trail = i;
        }
        // The coin's picture is recognised by its exact rectangle, which other circles on the
        // screen don't share.
        if (calls[i].m_Call == Render::eCall::FILL_CIRCLE && r == coinRect)
        {
            picture = i;
        }
    }
    ASSERT_LT(trail, calls.size());
    ASSERT_LT(picture, calls.size());
    EXPECT_LT(trail, picture); // the coin covers the head of its trail
    // The trail reaches back along the flight toward the source (down and to the right on screen).
    EXPECT_GT(calls[trail].m_Rect.x + calls[trail].m_Rect.w, coinRect.Center().x + 20.0f);
    // On screen the coin flies from (500, 1220) to (200, 120) with y down, so its trail must
    // stretch to larger x and larger y than the coin at about (350, 670).
    EXPECT_GT(calls[trail].m_Rect.y + calls[trail].m_Rect.h, coinRect.Center().y + 20.0f);

    // The rest of the flight takes 0.25 s, so after 1 s the coin is back in the pool.
    Run(1.0f);
    ASSERT_EQ(Flying(ePickupType::COINS), 0);
    // The same pooled coin flies again from far away: its trail starts there, not at the old target.
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE, Vec3{900, 300, 0}, 1);
    Run(0.1f);
    const auto* renderer = coin->GetGameObject()->GetComponent<TrailRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Without a point the loop below would pass without checking anything.
    ASSERT_GT(renderer->PointCount(), 0);
    for (int i = 0; i < renderer->PointCount(); ++i)
    {
        // The first 0.1 s is only the burst, so the coin is still near (900, 1620). A point left
        // from the old target at (200, 120) would be 700 pixels off in x.
        EXPECT_NEAR(renderer->PointAt(i).m_Position.x, 900.0f, 40.0f);
        EXPECT_NEAR(renderer->PointAt(i).m_Position.y, 1920.0f - 300.0f, 40.0f);
    }
}
} // namespace
