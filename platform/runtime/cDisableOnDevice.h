#pragma once
// Interface objects that exist only on some platforms or with some game service. Each switches its
// object off when it is created.
// - cDisableOnDevice: off on Android, and on review and store builds (this build is all three);
//   the iOS and editor switches have no effect here.
// - cDisableWithoutNativeSocial: with a game-services agent, off when a named service is asked for
//   and the agent is another one; without an agent, off when any switch is set.

#include "engine/Component.h"

class cDisableOnDevice : public Component
{
public:
    bool m_DisableOnAndroid = false;
    bool m_DisableOniOS = false;
    bool m_DisableInEditor = false;
    bool m_DisableOnReviewBuild = false;
    bool m_DisableOnStoreBuild = false;

    // Whether these switches turn the object off in this build.
    bool DisablesHere() const;
    void Awake() override;
};

class cDisableWithoutNativeSocial : public Component
{
public:
    bool m_DisableWithoutAny = false;
    bool m_DisableWithoutGameCenter = false;
    bool m_DisableWithoutGooglePlay = false;
    bool m_DisableWithoutAmazonGames = false;

    // Whether these switches turn the object off with the current game-services agent.
    bool DisablesHere() const;
    void Awake() override;
};
