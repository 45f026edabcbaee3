/*
 * Builds the shop floor's object tree from the layout and character data, and checks the data
 * files it depends on. AddShopFloor loads the animator controllers, then creates scenery and
 * tables, and then the managers, which receive the finished slots, seats and character templates.
 * The slot manager and the character manager are created inactive and switched on only when
 * filled. Customers and waiters are not built here at once: each template stores a function that
 * runs BuildCharacter later, with a shared CharacterContext keeping alive what it reads.
 * ValidateShopFloorData runs separately and only collects problem texts.
 */
#include "floor/tables/ShopFloorScene.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "features/boosts/cBonusManager.h"
#include "floor/board/cSlot.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/customers/cCharacterSetup.h"
#include "floor/customers/cMood.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/requests/cMergeItemRequestSettings.h"
#include "floor/tables/cEarningDisplaySlot.h"
#include "floor/tables/cEarningSlotManager.h"
#include "floor/tables/cPlate.h"
#include "floor/tables/cProp.h"
#include "floor/tables/cShopLayout.h"
#include "floor/tables/cTableEffect.h"
#include "interface/audio/cAnimationAudio.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The animator controllers of the shop, inside the read-only data folder.
constexpr const char* CUSTOMER_CONTROLLER = "floor/customer_animator.json";
constexpr const char* WAITER_CONTROLLER = "floor/waiter_animator.json";
constexpr const char* PROP_CONTROLLER = "floor/prop_animator.json";

// Footstep sounds of the walk clip: the customer controller steps with the male pair; a female
// figure's copy steps with the female pair.
constexpr int FOOTSTEP_SHIFT_FEMALE = 2;

// What a character asks of its animator (the controllers are checked against it).
const std::vector<std::string> CUSTOMER_PARAMETERS = {"Sit", "Happy",    "Eat",      "Getup", "ZombieEat",
                                                      "Sad", "Confused", "IsEating", "Blend", "WalkBlend"};
const std::vector<std::string> CUSTOMER_STATES = {"Walk", "Walk_To_Stop", "Sit_BlendTree", "Sad_BlendTree",
                                                  "ZombieEat_BlendTree"};
const std::vector<std::string> WAITER_PARAMETERS = {"Idle", "Fidget", "Exit", "Blend", "Fidget_Int"};

// The controllers are shared, unchangeable data: each animator points to one of them instead of
// loading its own. A member is null when its file could not be read, so test it before calling
// SetController.
struct Controllers
{
    std::shared_ptr<const AnimatorController> m_Customer;
    std::shared_ptr<const AnimatorController> m_CustomerFemale;
    std::shared_ptr<const AnimatorController> m_Waiter;
    std::shared_ptr<const AnimatorController> m_Prop;
};

std::string DataPath(const char* name)
{
    return Paths::Join(Paths::ReadOnly(), name);
}

// Gives nothing both for a missing file and for broken JSON, so callers cannot tell the two apart.
// The parse flags turn exceptions off, which makes a syntax error come back as a discarded value,
// and allow comments in the file.
std::optional<nlohmann::json> ReadJson(const char* name)
{
    auto text = Files::ReadText(DataPath(name));
    if (!text)
    {
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false, true);
    if (json.is_discarded())
    {
        return std::nullopt;
    }
    return json;
}

// The controller of a file already read (none when it could not be read), with its footstep sounds
// shifted by footstepShift.
std::shared_ptr<const AnimatorController> MakeController(const char* name, std::optional<nlohmann::json> json,
                                                         int footstepShift = 0)
{
    if (!json)
    {
        Log::Error("Shop floor: the animator controller {} cannot be read; its characters move without "
                   "animation",
                   name);
        return nullptr;
    }
    // Works on this function's own copy of the JSON, so the caller's tree keeps its sound numbers.
    // With a shift of 2, a PlaySound event whose int is 4 becomes 6. Clips without an event list,
    // and events of other functions or without a whole number, stay as they are.
    if (footstepShift != 0 && json->contains("clips") && (*json)["clips"].is_array())
    {
        for (nlohmann::json& clip : (*json)["clips"])
        {
            if (!clip.is_object() || !clip.contains("events") || !clip["events"].is_array())
            {
                continue;
            }
            for (nlohmann::json& event : clip["events"])
            {
                if (event.is_object() && event.value("function", "") == "PlaySound" &&
                    event.contains("int") && event["int"].is_number_integer())
                {
                    event["int"] = event["int"].get<int>() + footstepShift;
                }
            }
        }
    }
    // Built only after the shift, as the controller takes its sound numbers from this tree; the
    // tree is released once it has been read.
    std::shared_ptr<const AnimatorController> controller = AnimatorController::FromJson(*json, name);
    Json::Free(*json);
    return controller;
}

std::shared_ptr<const AnimatorController> LoadController(const char* name)
{
    return MakeController(name, ReadJson(name));
}

// The shape arrives as a number and is cast without a range check, so the caller must pass a valid
// one. The default outline has alpha 0, which means no visible outline.
Sprite MakeSprite(const std::string& name, int shape, const RGBA& colour, const RGBA& outline = {0, 0, 0, 0},
                  const std::string& label = {})
{
    Sprite sprite;
    sprite.m_sName = name;
    sprite.m_Shape = static_cast<Sprite::eShape>(shape);
    sprite.m_Color = ToColor(colour);
    sprite.m_OutlineColor = ToColor(outline);
    sprite.m_sLabel = label;
    return sprite;
}

// Adds a child object with one flat picture and returns its renderer, which belongs to that child.
// The position is relative to the parent. Outline and label are not parameters; callers that need
// them set them on m_Sprite afterwards.
SpriteRenderer* AddPicture(GameObject& parent, const std::string& name, Sprite::eShape shape,
                           const Vec2& size, const Vec3& position, const RGBA& colour)
{
    GameObject* object = parent.CreateChild(name);
    object->GetTransform().m_LocalPosition = position;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->m_Sprite = MakeSprite(name, static_cast<int>(shape), colour);
    renderer->m_Size = size;
    return renderer;
}

Vec3 ToVec3(const cShopLayout::Point& p)
{
    return {p[0], p[1], p[2]};
}

// ---- characters ----

struct CharacterContext
{
    // Shared by the build functions of all character templates, which run after AddShopFloor has
    // returned. It therefore owns its data through shared pointers and holds no references to the
    // caller's objects.
    std::shared_ptr<const cShopLayout> m_Layout;
    std::shared_ptr<const cCharacterSetup> m_Setup;
    Controllers m_Controllers;
    std::shared_ptr<const Prefab> m_Bubbles;
};

// Ties one shape's renderer to the name of the colour slot that tints it. Each shape has a single
// material, hence index 0.
cCharacterMaterial Material(SpriteRenderer* renderer, const char* slot)
{
    cCharacterMaterial material;
    material.m_Renderer = renderer;
    material.m_MaterialIndex = 0;
    material.m_sColourSlot = slot;
    return material;
}

// The figure: flat shapes stacked from the shoes up; each shape is one tinted material. Heights
// put the head nearer the camera than the body, so it is drawn over it.
void BuildFigure(GameObject& root, cCharacter& character, const cCharacterSetup::cTemplate& t)
{
    // Sizes and heights are fractions of the figure's height, while the depth z is not scaled. For
    // a height of 1.5 the head is 0.28 * 1.5 = 0.42 across and its centre lies at 0.82 * 1.5 =
    // 1.23.
    const float h = t.m_fHeight;
    const RGBA grey{0.6f, 0.6f, 0.6f, 1.0f};
    GameObject* figure = root.CreateChild("Figure");
    auto part = [&](const char* name, Sprite::eShape shape, float w, float ph, float y, float z) {
        return AddPicture(*figure, name, shape, {w * h, ph * h}, {0.0f, y * h, z}, grey);
    };

    SpriteRenderer* shoes = part("Shoes", Sprite::eShape::ROUNDED, 0.3f, 0.06f, 0.03f, 0.0f);
    SpriteRenderer* legs = part("Legs", Sprite::eShape::RECTANGLE, 0.24f, 0.3f, 0.2f, 0.0f);
    SpriteRenderer* body = part("Body", Sprite::eShape::ROUNDED, 0.36f, 0.36f, 0.5f, 0.0f);
    // Apron and scarf are alternatives for the same place in the material list, so _Color03 always
    // has a shape to tint.
    SpriteRenderer* detail = t.m_sFigure == "waiter"
                                 ? part("Apron", Sprite::eShape::RECTANGLE, 0.26f, 0.3f, 0.42f, -0.01f)
                                 : part("Scarf", Sprite::eShape::RECTANGLE, 0.3f, 0.05f, 0.66f, -0.01f);
    SpriteRenderer* head = part("Head", Sprite::eShape::CIRCLE, 0.28f, 0.28f, 0.82f, -0.005f);
    SpriteRenderer* hair = part("Hair", Sprite::eShape::ROUNDED, 0.3f, 0.1f, 0.94f, -0.01f);
    SpriteRenderer* eyes = part("Eyes", Sprite::eShape::RECTANGLE, 0.14f, 0.03f, 0.82f, -0.015f);
    character.m_CharacterMaterials = {Material(body, "_Color01"), Material(legs, "_Color02"),
                                      Material(detail, "_Color03"), Material(shoes, "_Color04"),
                                      Material(eyes, "_Color07")};
    // Crown and cap share _Color06. Any other figure has no shape for that slot, so its material
    // list is one entry shorter.
    if (t.m_sFigure == "vip")
    {
        SpriteRenderer* crown = part("Crown", Sprite::eShape::ROUNDED, 0.2f, 0.1f, 1.04f, -0.02f);
        character.m_CharacterMaterials.push_back(Material(crown, "_Color06"));
    }
    else if (t.m_sFigure == "waiter")
    {
        SpriteRenderer* cap = part("Cap", Sprite::eShape::RECTANGLE, 0.22f, 0.08f, 1.0f, -0.02f);
        character.m_CharacterMaterials.push_back(Material(cap, "_Color06"));
    }
    // Skin and hair go into a list of their own, apart from the clothing colours above.
    character.m_CharacterSkinMaterials = {Material(head, "_MainColor"), Material(hair, "_HairColour")};
}

// Runs once for each object made from a template. The cCharacter comes first, because BuildFigure
// fills its material lists and the audio component points back to it.
void BuildCharacter(GameObject& root, const cCharacterSetup::cTemplate& t, const CharacterContext& context)
{
    auto* character = root.AddComponent<cCharacter>();
    character->m_Type = t.m_Type;
    character->m_WalkingSpeed = t.m_WalkingSpeed;
    character->m_SlowDown = t.m_SlowDown;
    character->m_SlowDownDistance = t.m_SlowDownDistance;
    character->m_MinSpeed = t.m_MinSpeed;
    character->m_ExitPosition = context.m_Layout->m_ExitPosition;
    character->m_AccelerateStart = context.m_Layout->m_AccelerateStart;
    character->m_AccelerateEnd = context.m_Layout->m_AccelerateEnd;
    character->m_SadIdleTime = context.m_Setup->m_SadIdleTime;
    character->m_Likes = context.m_Setup->m_Likes;
    // An ordinary character keeps the default m_Unlock of cCharacter.
    if (t.m_bSpecial)
    {
        character->m_Unlock = t.m_Unlock;
    }
    BuildFigure(root, *character, t);
    GameObject* thumb = root.CreateChild("ThumbHolder");
    // Clear of the tallest headgear: the crown ends at 1.04 + 0.05 = 1.09 of the height, the
    // holder sits at 1.22. For a height of 1.5 that is 1.635 against 1.83.
    thumb->GetTransform().m_LocalPosition = {0.0f, 1.22f * t.m_fHeight, 0.0f};
    character->m_ThumbHolder = thumb;
    // A plain pointer that does not own the prefab. The context owns it, and the build functions
    // stored in the character templates keep the context alive.
    character->m_BubblesTemplate = context.m_Bubbles.get();

    const bool waiter = character->IsWaiter();
    auto* animator = root.AddComponent<Animator>();
    // The waiter test wins over m_bFemale, so a female waiter uses the waiter controller and its
    // unshifted footsteps.
    const auto& controller =
        waiter ? context.m_Controllers.m_Waiter
               : (t.m_bFemale ? context.m_Controllers.m_CustomerFemale : context.m_Controllers.m_Customer);
    // Without a controller the character still gets its Animator component and is otherwise built
    // in full.
    if (controller != nullptr)
    {
        animator->SetController(controller);
    }
    auto* audio = root.AddComponent<cAnimationAudio>();
    audio->m_bIsCustomer = !waiter;
    audio->m_bIsWaitress = waiter;
    audio->m_Character = character;
}

// The bubble object over a customer's head: the request bubble and, beside it, the mood.
void BuildBubbles(GameObject& bubbles, const cMergeItemRequestSettings& settings)
{
    // Hands over the address of the shared settings; the bubble prefab's build function holds
    // them, so they last as long as that prefab.
    cMergeItemRequest::CreateBubble(bubbles, &settings);
    GameObject* mood = bubbles.CreateChild("Mood");
    mood->GetTransform().m_LocalPosition = {0.34f, 0.12f, -0.03f};
    AddPicture(*mood, "Icon", Sprite::eShape::CIRCLE, {0.2f, 0.2f}, {}, {1.0f, 1.0f, 1.0f, 1.0f});
    mood->AddComponent<cMood>();
}

// ---- tables ----

cTableEffect* AddEffect(GameObject& parent, const char* name, Sprite::eShape shape, const Vec2& size, float z,
                        const RGBA& colour, float burst)
{
    // The effect starts with its sprite switched off, so creating a table does not flash its
    // effects. The burst time goes unchanged to the cTableEffect on the same object.
    SpriteRenderer* renderer = AddPicture(parent, name, shape, size, {0.0f, 0.0f, z}, colour);
    renderer->m_bHasSprite = false;
    auto* effect = renderer->GetGameObject()->AddComponent<cTableEffect>();
    effect->m_fBurstTime = burst;
    return effect;
}

// Builds one decoration as object, pivot and picture. The animator and cProp sit on the outer
// object, and cProp gets the pivot as the part it handles.
cProp* AddProp(GameObject& props, const cShopLayout::cPropData& data, const Vec3& tablePosition,
               const Controllers& controllers, const std::string& name)
{
    // Props meant for an active table start switched on, the others switched off.
    GameObject* object = props.CreateChild(name, data.m_bWhileActive);
    // Props hang under the common Props object and not under their table, so the table's position
    // has to be added. A table at (2, 0, 1) with an offset of (0.5, 0, 0) puts the prop at (2.5,
    // 0, 1).
    object->GetTransform().m_LocalPosition = tablePosition + ToVec3(data.m_Offset);
    GameObject* pivot = object->CreateChild("Pivot");
    // The picture is raised by half its height so that its lower edge rests on the pivot: a height
    // of 0.8 gives a centre at 0.4. Scaling or turning the pivot then works from the prop's foot
    // and not from its middle.
    SpriteRenderer* picture =
        AddPicture(*pivot, data.m_sName.empty() ? "Prop" : data.m_sName,
                   static_cast<Sprite::eShape>(cShopLayout::ShapeIndex(data.m_sShape)),
                   {data.m_Size[0], data.m_Size[1]}, {0.0f, data.m_Size[1] * 0.5f, 0.0f}, data.m_Color);
    picture->m_Sprite.m_sLabel = data.m_sLabel;
    auto* animator = object->AddComponent<Animator>();
    if (controllers.m_Prop != nullptr)
    {
        animator->SetController(controllers.m_Prop);
    }
    auto* prop = object->AddComponent<cProp>();
    prop->m_Objects = {pivot};
    return prop;
}

// Builds one table with its visual and props, and returns its slot, which the table object owns.
// The index only serves to make object names; the caller keeps the slots in layout order.
cSlot* AddTable(GameObject& tables, GameObject& props, const cShopLayout::cTable& data, std::size_t index,
                const Controllers& controllers)
{
    const Vec3 position = ToVec3(data.m_Position);
    GameObject* object = tables.CreateChild("Table" + std::to_string(index));
    object->GetTransform().m_LocalPosition = position;
    auto* slot = object->AddComponent<cSlot>();
    slot->m_ScaledUpMultiplier = 1.15f;
    auto* collider = object->AddComponent<BoxCollider>();
    // The box reaches from just below the floor to above the cake. With a cake height of 1.0 its
    // centre is at 0.6 and its height is 1.3, so it spans -0.05 to 1.25. It is also 0.1 wider than
    // the table top.
    collider->m_Center = {0.0f, data.m_fCakeHeight * 0.6f, 0.0f};
    collider->m_Size = {data.m_TopSize[0] + 0.1f, data.m_fCakeHeight + 0.3f, 0.7f};

    const RGBA leg{0.35f, 0.24f, 0.18f, 1.0f};
    // The centre lies at half the leg's length, which puts its foot on the floor: a cake height of
    // 1.0 gives a leg from 0 to 0.6.
    AddPicture(*object, "Leg", Sprite::eShape::RECTANGLE, {0.08f, data.m_fCakeHeight * 0.6f},
               {0.0f, data.m_fCakeHeight * 0.3f, 0.04f}, leg);

    GameObject* visualObject = object->CreateChild("Visual");
    // The visual's origin is at cake height, so the parts below give their offsets from there and
    // follow when m_fCakeHeight changes.
    visualObject->GetTransform().m_LocalPosition = {0.0f, data.m_fCakeHeight, 0.0f};
    // Depth decides what covers what, and a smaller z is nearer the camera. From back to front:
    // highlight 0.06, premium effect 0.05, top 0.03, plate 0, cake -0.03, placement effect -0.06,
    // add effect -0.07. A new part needs a z that fits this order.
    AddPicture(*visualObject, "Top", Sprite::eShape::ROUNDED, {data.m_TopSize[0], data.m_TopSize[1]},
               {0.0f, -0.16f, 0.03f}, data.m_TopColor);
    SpriteRenderer* plate = AddPicture(*visualObject, "Plate", Sprite::eShape::CIRCLE, {0.36f, 0.1f},
                                       {0.0f, -0.07f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    auto* plateComponent = plate->GetGameObject()->AddComponent<cPlate>();
    // The plate carries both looks from the start. They differ in a slightly warmer white and in
    // the outline, which only the VIP sprite has.
    plateComponent->m_StandardMaterial =
        MakeSprite("PlateStandard", static_cast<int>(Sprite::eShape::CIRCLE), {1.0f, 1.0f, 1.0f, 1.0f});
    plateComponent->m_VIPMaterial = MakeSprite("PlateVIP", static_cast<int>(Sprite::eShape::CIRCLE),
                                               {1.0f, 0.98f, 0.92f, 1.0f}, {0.9f, 0.72f, 0.2f, 1.0f});
    // Behind the top: the glow of the table a dragged cake would go to.
    SpriteRenderer* highlight = AddPicture(*visualObject, "Highlight", Sprite::eShape::ROUNDED,
                                           {data.m_TopSize[0] + 0.4f, data.m_TopSize[1] + 0.6f},
                                           {0.0f, -0.04f, 0.06f}, {1.0f, 0.84f, 0.31f, 0.75f});
    highlight->m_Sprite.m_OutlineColor = {0.93f, 0.25f, 0.48f, 1.0f};
    // Off at the start, as no cake is being dragged when the table is built.
    highlight->m_bHasSprite = false;
    auto* visual = visualObject->AddComponent<cEarningDisplaySlot>();
    visual->m_Highlight = highlight;
    // The component has to exist before this picture is made, because the cake's size is read from
    // its m_CakeSize.
    visual->m_SpriteRenderer = AddPicture(*visualObject, "Cake", Sprite::eShape::ROUNDED, visual->m_CakeSize,
                                          {0.0f, 0.04f, -0.03f}, {1.0f, 1.0f, 1.0f, 1.0f});
    visual->m_PlacementPFX = AddEffect(*visualObject, "PlacementPFX", Sprite::eShape::CIRCLE, {0.7f, 0.5f},
                                       -0.06f, {1, 1, 1, 0.45f}, 0.35f);
    visual->m_PremiumPFX = AddEffect(*visualObject, "PremiumPFX", Sprite::eShape::ROUNDED, {1.0f, 0.62f},
                                     0.05f, {1.0f, 0.84f, 0.3f, 0.35f}, 0.0f);
    visual->m_AddPFX = AddEffect(*visualObject, "AddPFX", Sprite::eShape::CIRCLE, {1.1f, 0.8f}, -0.07f,
                                 {1.0f, 0.95f, 0.5f, 0.5f}, 0.6f);
    slot->m_EarningDisplaySlot = visual;

    // Each prop joins exactly one of the visual's two lists, chosen by m_bWhileActive. The table
    // index in the name tells equal props of different tables apart: a prop without a name at
    // table 0 becomes "Table0_Prop".
    for (std::size_t p = 0; p < data.m_Props.size(); ++p)
    {
        const cShopLayout::cPropData& propData = data.m_Props[p];
        cProp* prop = AddProp(props, propData, position, controllers,
                              "Table" + std::to_string(index) + "_" +
                                  (propData.m_sName.empty() ? "Prop" : propData.m_sName));
        (propData.m_bWhileActive ? visual->m_ActiveProps : visual->m_InactiveProps).push_back(prop);
    }
    return slot;
}

// Turns a place from the layout into a destination that the caller owns. The table is only pointed
// to, and is null for a place without one, such as a bar point.
std::unique_ptr<cDestination> MakePlace(const cShopLayout::cPlace& data, cSlot* table)
{
    auto place = std::make_unique<cDestination>();
    place->m_Type = data.m_Type;
    place->m_Routes = data.m_Routes;
    // Build runs on the destination's own copies of the routes; the layout is const and keeps its
    // routes as loaded.
    for (cRoute& route : place->m_Routes)
    {
        route.Build();
    }
    place->m_RequestPositionIndex = data.m_RequestPositionIndex;
    place->m_Slot = table;
    return place;
}

Controllers LoadControllers()
{
    Controllers controllers;
    // Both customer controllers come from one file; the women's footsteps sound shifted.
    std::optional<nlohmann::json> customer = ReadJson(CUSTOMER_CONTROLLER);
    // This call copies the JSON and the next one moves it away, so their order must not be
    // swapped. When the file cannot be read, both calls get nothing and the error is logged twice.
    controllers.m_Customer = MakeController(CUSTOMER_CONTROLLER, customer);
    controllers.m_CustomerFemale =
        MakeController(CUSTOMER_CONTROLLER, std::move(customer), FOOTSTEP_SHIFT_FEMALE);
    controllers.m_Waiter = LoadController(WAITER_CONTROLLER);
    controllers.m_Prop = LoadController(PROP_CONTROLLER);
    return controllers;
}

// Adds one text per fault to problems and leaves earlier entries alone. An unreadable or unusable
// file ends the check with a single entry; otherwise every missing parameter and state is listed,
// not just the first.
void CheckController(const char* name, const std::vector<std::string>& parameters,
                     const std::vector<std::string>& states, std::vector<std::string>& problems)
{
    std::optional<nlohmann::json> json = ReadJson(name);
    if (!json)
    {
        problems.push_back(std::string(name) + ": missing or not JSON");
        return;
    }
    std::shared_ptr<const AnimatorController> controller = AnimatorController::FromJson(*json, name);
    if (controller == nullptr)
    {
        problems.push_back(std::string(name) + ": not a usable animator controller (see the log)");
        return;
    }
    for (const std::string& parameter : parameters)
    {
        // Parameters are looked up by hash and states by name; a negative index means not found in
        // both cases.
        if (controller->FindParameter(AnimatorController::StringToHash(parameter)) < 0)
        {
            problems.push_back(std::string(name) + ": lacks the parameter \"" + parameter + "\"");
        }
    }
    for (const std::string& state : states)
    {
        if (controller->FindState(state) < 0)
        {
            problems.push_back(std::string(name) + ": lacks the state \"" + state + "\"");
        }
    }
}
} // namespace

// Loads the layout and the characters from their data and passes them on. Both are locals that end
// with this call, so the other overload must not keep references to them.
void AddShopFloor(Scene& scene)
{
    cShopLayout layout;
    layout.Load();
    cCharacterSetup characters;
    characters.Load();
    AddShopFloor(scene, layout, characters);
}

// The steps build on each other: controllers before the tables whose props use them, and tables
// before the managers that take their slots.
void AddShopFloor(Scene& scene, const cShopLayout& layout, const cCharacterSetup& characters)
{
    const Controllers controllers = LoadControllers();

    GameObject* floor = scene.CreateObject("ShopFloor");
    GameObject* scenery = floor->CreateChild("Scenery");
    for (const cShopLayout::cScenery& item : layout.m_Scenery)
    {
        SpriteRenderer* renderer =
            AddPicture(*scenery, item.m_sName.empty() ? "Scenery" : item.m_sName,
                       static_cast<Sprite::eShape>(cShopLayout::ShapeIndex(item.m_sShape)),
                       {item.m_Size[0], item.m_Size[1]}, ToVec3(item.m_Position), item.m_Color);
        renderer->m_Sprite.m_OutlineColor = ToColor(item.m_OutlineColor);
        renderer->m_Sprite.m_sLabel = item.m_sLabel;
        renderer->m_iSortingOrder = item.m_iSortingOrder;
    }
    GameObject* props = floor->CreateChild("Props");
    GameObject* tables = floor->CreateChild("Tables");
    // Slot i belongs to layout table i. The seats below are paired with their tables by the same
    // index, so no table may be skipped here.
    std::vector<cSlot*> slots;
    for (std::size_t i = 0; i < layout.m_Tables.size(); ++i)
    {
        slots.push_back(AddTable(*tables, *props, layout.m_Tables[i], i, controllers));
    }

    // The managers are filled before they wake (also when the scene is already running).
    GameObject* tableObject = scene.CreateObject("EarningSlotManager", false);
    auto* tableManager = tableObject->AddComponent<cEarningSlotManager>();
    tableManager->m_Slots = slots;
    tableObject->SetActive(true);
    // The income multiplier that every table's earning reads (its full-restaurant share asks the
    // tables).
    scene.CreateObject("BonusManager")->AddComponent<cBonusManager>();

    GameObject* managerObject = scene.CreateObject("CharacterManager", false);
    auto* manager = managerObject->AddComponent<cCharacterManager>();
    manager->m_WaiterIdleTime = layout.m_WaiterIdleTime;
    manager->m_WaiterTime = layout.m_WaiterTime;
    manager->m_ZombieEatTime = layout.m_ZombieEatTime;
    // The manager gets its own copy of the colours and does not depend on the caller's setup.
    manager->m_CharacterColours = std::make_shared<cCharacterColours>(characters.m_CharacterColours);
    for (std::size_t i = 0; i < layout.m_Tables.size(); ++i)
    {
        // Seats keep the order of the tables, and each one points to its table's slot.
        manager->m_Seats.push_back(MakePlace(layout.m_Tables[i].m_Seat, slots[i]));
    }
    for (const cShopLayout::cPlace& point : layout.m_BarPoints)
    {
        // Bar points have no table, hence the null slot.
        manager->m_BarPoints.push_back(MakePlace(point, nullptr));
    }

    // The templates are built when the manager is created, later than this call: they keep their
    // own copy of what they read.
    auto context = std::make_shared<CharacterContext>();
    // Copied once here and then shared by all templates, so a further template does not copy the
    // whole layout or setup again.
    context->m_Layout = std::make_shared<cShopLayout>(layout);
    context->m_Setup = std::make_shared<cCharacterSetup>(characters);
    context->m_Controllers = controllers;
    // Every customer builds its bubbles from this template: their look is read once for all.
    auto bubbleSettings = std::make_shared<cMergeItemRequestSettings>();
    bubbleSettings->Load();
    // The build function captures the shared pointer by value, which keeps the settings alive for
    // bubbles made later.
    context->m_Bubbles = std::make_shared<Prefab>(
        Prefab{"Bubbles", [bubbleSettings](GameObject& bubbles) { BuildBubbles(bubbles, *bubbleSettings); }});
    for (const cCharacterSetup::cTemplate& t : characters.m_Characters)
    {
        // At least one copy is made even when the data says 0 or less, and a number above
        // MAX_COPIES is cut down to it.
        const int copies = std::clamp(t.m_iCopies, 1, cCharacterSetup::MAX_COPIES);
        for (int k = 0; k < copies; ++k)
        {
            auto prefab = std::make_shared<Prefab>();
            // The copy number makes the names differ: a template "Guest" with 2 copies gives
            // "Guest0" and "Guest1".
            prefab->m_sName = t.m_sName + std::to_string(k);
            // The template is captured by value, since t refers to an element of the caller's
            // setup that may be gone when the function runs. The context is shared, not copied.
            prefab->m_Build = [context, t](GameObject& object) { BuildCharacter(object, t, *context); };
            manager->m_CharacterTemplates.push_back(std::move(prefab));
        }
    }
    // Has to stay the last step: the manager wakes here and must find its seats, bar points,
    // colours and templates in place.
    managerObject->SetActive(true);
}

// Checks the layout, the character setup and the three controllers one after another. A fault in
// one does not stop the others, so a single run reports them all; problems stays as it was when
// nothing is wrong.
void ValidateShopFloorData(std::vector<std::string>& problems)
{
    cShopLayout::ValidateDataFile(problems);
    cCharacterSetup::ValidateDataFile(problems);
    std::vector<std::string> customerStates = CUSTOMER_STATES;
    CheckController(CUSTOMER_CONTROLLER, CUSTOMER_PARAMETERS, customerStates, problems);
    // The names asked for here and in the lists at the top must follow the code that drives the
    // animators; a renamed parameter or state has to change in both places.
    CheckController(WAITER_CONTROLLER, WAITER_PARAMETERS, {"Walk", "Walk_To_Stop"}, problems);
    CheckController(PROP_CONTROLLER, {"Remove"}, {}, problems);
}
