/*
 * Switches interface objects off as they wake, each by its own editor switches, so Awake only acts
 * on what DisablesHere answers.
 */
#include "platform/runtime/cDisableOnDevice.h"

#include "engine/GameObject.h"
#include "services/social/GameServices.h"

bool cDisableOnDevice::DisablesHere() const
{
    return m_DisableOnAndroid || m_DisableOnReviewBuild || m_DisableOnStoreBuild;
}

void cDisableOnDevice::Awake()
{
    if (DisablesHere())
    {
        GetGameObject()->SetActive(false);
    }
}

bool cDisableWithoutNativeSocial::DisablesHere() const
{
    if (!GameServices::AgentSet())
    {
        return m_DisableWithoutAny || m_DisableWithoutGameCenter || m_DisableWithoutGooglePlay ||
               m_DisableWithoutAmazonGames;
    }
    // One mismatch is enough: with the Game Center and Google Play switches both set, a Google
    // Play agent still turns the object off. m_DisableWithoutAny plays no part once an agent is
    // set.
    const std::string name = GameServices::Agent().SocialName();
    return (m_DisableWithoutGameCenter && name != GameServices::GameCenterSocialName) ||
           (m_DisableWithoutGooglePlay && name != GameServices::GooglePlaySocialName) ||
           (m_DisableWithoutAmazonGames && name != GameServices::GameCircleSocialName);
}

void cDisableWithoutNativeSocial::Awake()
{
    if (DisablesHere())
    {
        GetGameObject()->SetActive(false);
    }
}
