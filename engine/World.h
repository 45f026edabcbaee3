#pragma once
// The world runs the frame loop over every scene object. One frame, in this order:
//   1. messages sent by name since the last frame are delivered (main thread);
//   2. frame-start hooks run (finished downloads hand back their results, input is dispatched);
//   3. scene loads advance; components created since the last frame get their first-frame step;
//   4. Update on every active, enabled component (by execution order, then creation order);
//   5. timed calls that are due; routines waiting for a frame, for time or for a condition;
//   6. LateUpdate, the end-of-frame step;
//   7. routines waiting for the end of the frame;
//   8. objects marked for destruction are disabled, destroyed and freed; unloaded scenes go.
// The world is a single instance for the whole run; Reset tears everything down for tests and for
// a restart in the same process.

#include "engine/Routine.h"
#include "engine/Scene.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

class Component;
class GameObject;

// The progress of a scene loaded in the background. Progress rises to 0.9 while the scene is held;
// once activation is allowed the scene starts and the operation is done.
struct AsyncOperation
{
    std::string m_sScene;
    bool m_bAdditive = true;
    bool m_bAllowSceneActivation = true;
    bool m_bIsDone = false;
    bool m_bUnload = false;
    float m_fProgress = 0.0f;
    int m_iFramesToLoad = 3;
    Scene* m_Scene = nullptr;
};

class World
{
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using Hook = std::function<void()>;

    // Inline: the engine asks for it many times a frame (the world is made by Instance, out of line,
    // so that this stays a guard test and a load).
    static World& Get()
    {
        static World& world = Instance();
        return world;
    }
    // Destroys every scene and forgets all routines, calls and messages (registrations stay).
    static void Reset();

    // Runs one frame with the real seconds since the last one.
    void Frame(float unscaledSeconds);

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Builds and starts a scene at once, after unloading every other scene.
    Scene* LoadScene(const std::string& name);
    // Loads a scene over the next frames; it stays held while m_bAllowSceneActivation is false.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive = true);
    // Unloads a scene at the end of this frame.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Scene* FindScene(const std::string& name) const;
    Scene* ActiveScene() const { return m_ActiveScene; }
    void SetActiveScene(Scene* scene) { m_ActiveScene = scene; }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_Scenes; }
    // An empty, started scene for objects made in code (tests, the driver).
    Scene* CreateScene(const std::string& name);
    // The first active object with this name in any scene.
    GameObject* Find(const std::string& name) const;
    // Moves the root of this object (with all it holds) into the scene that no load or unload
    // removes, DONT_DESTROY_SCENE; only a quit or a Reset ends it.
    void DontDestroyOnLoad(GameObject& object);
    static constexpr const char* DONT_DESTROY_SCENE = "DontDestroyOnLoad";

    // Sends a message to every component of the named object that answers the method, with one text
    // argument. Any thread may send; delivery happens on the main thread at the start of a frame.
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);

    // Application events, passed to every live component.
    void Pause(bool paused);
    void Focus(bool focused);
    // Runs every component's quit step and tears the scenes down.
    void Quit();

    // Components of a type run, within each step, in ascending order (default 0).
    void SetExecutionOrder(std::type_index type, int order);
    template <class T> void SetExecutionOrder(int order)
    {
        SetExecutionOrder(std::type_index(typeid(T)), order);
    }
    int ExecutionOrderOf(std::type_index type) const;

    // Engine services join the frame here (downloads, input). Hooks live until Reset.
    void AddFrameStartHook(Hook hook);

    long long FrameIndex() const { return m_iFrame; }
    // How many scene objects have been freed so far: a holder of object pointers need look for dead
    // ones only when this has moved.
    long long FreedObjectCount() const { return m_iFreedObjects; }
    // Moves whenever an object is made, freed, renamed, moved to another parent or among its
    // siblings, or gains or loses a component: a holder of objects found by name or path, or of
    // components found on them, need look again only when this has moved.
    long long HierarchyVersion() const { return m_iHierarchyVersion; }
    std::size_t ComponentCount() const { return m_Components.size(); }
    std::size_t RoutineCount() const { return m_Routines.size(); }

private:
    friend class Component;
    friend class GameObject;

    struct RunningRoutine
    {
        Component* m_Owner = nullptr;
        std::coroutine_handle<Routine::promise_type> m_Handle;
        std::shared_ptr<RoutineDetail::State> m_State;
        int m_iId = 0;
        bool m_bDead = false;
    };

    struct Invocation
    {
        Component* m_Owner = nullptr;
        std::function<void()> m_Callback;
        double m_fNextTime = 0.0;
        float m_fRate = 0.0f;
        bool m_bRepeating = false;
        int m_iId = 0;
        bool m_bDead = false;
    };

    struct Message
    {
        std::string m_sObject;
        std::string m_sMethod;
        std::string m_sArgument;
    };

    World() = default;
    ~World();
    static World& Instance();

    // Component life.
    void Forget(Component* component);
    void OnAttached(Component* component);
    void AwakeComponent(Component* component);
    void StartScene(Scene& scene);
    void ActivateObject(GameObject& object);
    void DeactivateObject(GameObject& object);
    std::vector<Component*>& TakeActivationBuffer();
    // The components and objects of the roots of a scene destroyed together: the objects are freed
    // and the components forgotten once every root has had its OnDisable and OnDestroy calls.
    struct sDestroyBatch
    {
        std::vector<Component*> m_Gone;
        std::vector<std::unique_ptr<GameObject>> m_Freed;
    };
    // Destroys an object and its children now (with a batch: frees and forgets them with the batch).
    void DestroyNow(GameObject& object, sDestroyBatch* batch = nullptr);
    // Destroys every root of the scene, last first, as one batch.
    void DestroyRoots(Scene& scene);
    void CollectComponents(GameObject& object, std::vector<Component*>& out) const;
    // The same, leaving out the branches of children switched off themselves.
    void CollectShownComponents(GameObject& object, std::vector<Component*>& out) const;
    void SortByOrder(std::vector<Component*>& list) const;
    static void InsertInOrder(std::vector<Component*>& list, Component* component);
    // Takes a component out of a list kept by InsertInOrder (nothing when it is not in it).
    static void EraseInOrder(std::vector<Component*>& list, Component* component);
    // A dormant component (awoken while switched off) queues for its first-frame step once on.
    void Wake(Component* component);
    void Unlist(Component* component);
    // Forgets every component of a destroyed subtree in one pass over each list (sorted by address).
    void ForgetAll(const std::vector<Component*>& byAddress);
    // From this many components a destroyed subtree is forgotten by ForgetAll.
    static constexpr std::size_t BULK_FORGET = 32;
    // Whether an awoken component gets its per-frame steps now.
    static bool IsSwitchedOn(const Component& component);
    // OnEnable is about to run (on) or OnDisable (off): the component joins or leaves the lists of
    // the per-frame steps its type has.
    void SwitchOn(Component* component);
    void SwitchOff(Component* component);
    // A switched-on component joins or leaves the step lists of its type (see SleepFrameSteps).
    void JoinSteps(Component* component);
    void LeaveSteps(Component* component);
    enum class eStep
    {
        NONE,
        UPDATE,
        LATE_UPDATE,
    };
    void RunStep(eStep step);
    std::vector<Component*>& ListOf(eStep step);
    // The order components run in within a step: execution order, then creation.
    static bool Before(const Component& a, const Component& b);

    // Routines and timed calls.
    int StartRoutine(Component* owner, Routine routine);
    void StopRoutine(int id);
    void StopRoutinesOf(Component* owner);
    // Stops the routines of every component of the object and of everything under it.
    void StopRoutinesUnder(const GameObject& object);
    void ResumeRoutines(bool endOfFrame);
    int AddInvoke(Component* owner, std::function<void()> callback, float delay, float rate, bool repeating);
    void CancelInvoke(int id);
    void CancelInvokesOf(Component* owner);
    void RunInvokes();

    void DeliverMessages();
    void AdvanceLoads();
    void FinishFrame();

    std::map<std::string, SceneBuilder> m_SceneBuilders;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    Scene* m_ActiveScene = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> m_Loads;

    std::vector<Component*> m_Components; // live components sorted by (order, creation)
    // The same order, only the switched-on components whose type has an Update or a LateUpdate of
    // its own (most interface parts have neither, and a frame need not visit them).
    std::vector<Component*> m_Updaters;
    std::vector<Component*> m_LateUpdaters;
    std::vector<Component*> m_Iteration; // reused each step so that a frame allocates nothing
    eStep m_Step = eStep::NONE;          // the per-frame step running now
    std::ptrdiff_t m_iIterationAt = 0;   // its place in m_Iteration
    std::vector<Component*> m_PendingStart;
    // Buffers for switching objects on and off, one per nesting level (an enable step may switch
    // other objects), kept so that pooled objects switch without allocating.
    std::deque<std::vector<Component*>> m_ActivationBuffers; // a deque: growing keeps references
    std::size_t m_iActivationDepth = 0;
    std::map<std::type_index, int> m_ExecutionOrder;
    long long m_iNextSequence = 1;

    std::vector<RunningRoutine> m_Routines;
    std::vector<Invocation> m_Invokes;
    int m_iNextId = 1;

    std::mutex m_MessageMutex;
    std::vector<Message> m_Messages;
    // Set with a message queued: a frame with none to deliver takes no lock.
    std::atomic<bool> m_bMessagesWaiting = false;
    std::vector<Message> m_Delivering;

    std::vector<GameObject*> m_PendingDestroy;
    std::vector<Hook> m_FrameStartHooks;
    long long m_iFrame = 0;
    long long m_iFreedObjects = 0;
    long long m_iHierarchyVersion = 0;
    // Moves whenever an object's own switch flips or it moves to another parent: while it stands
    // still, whether each object is active in the hierarchy stays as it was.
    long long m_iActiveSwitches = 0;
    // The newest value handed out as an object's switch stamp (GameObject::SwitchStamp).
    long long m_iSwitchStamps = 0;
    bool m_bInFrame = false;
    bool m_bShuttingDown = false;
};
