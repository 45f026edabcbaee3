/*
 * Starts crash reporting and analytics collection when consent permits. Start checks the SDK's
 * dependencies and registers the component itself as the consent listener, so it must stay alive
 * to hear answers. Consent may be announced repeatedly, and each announcement sets collection on
 * or off anew.
 */
#include "platform/sdk/FirebaseInit.h"

#include "engine/Log.h"
#include "native/NativeServices.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/runtime/PlintharManager.h"
#include "platform/sdk/CrashHandlers.h"
#include "services/analytics/AbstractAnalyticsManager.h"

using Plinthar::Base::Runtime::PlintharManager;

void FirebaseInit::AddToPlintharManager()
{
    PlintharManager::AddComponentOnStart<FirebaseInit>(std::string(CHILD_OBJECT_NAME));
}

void FirebaseInit::ResetForTests()
{
    s_bStarted = false;
    CrashHandlers::Uninstall();
}

void FirebaseInit::Start()
{
    DependencyStatus = NativeServices::Crashes().CheckAndFixDependencies();
    // Status 0 means the SDK can be used. With any other value no listener is registered, so
    // consent never starts anything here.
    if (DependencyStatus == 0)
    {
        m_bRegistered = true;
        PrivacyHelper::RegisterListener(this);
    }
    else
    {
        Log::Error("Could not resolve all Firebase dependencies: {}", DependencyStatus);
    }
    // Consent arrives through the listener registration, so the component can be disabled and
    // still be told.
    SetEnabled(false);
}

void FirebaseInit::OnDestroy()
{
    // The gate was given this object's address, which must be withdrawn before the object goes;
    // the flag skips this when the dependency check failed.
    if (m_bRegistered)
    {
        PrivacyHelper::UnregisterListener(this);
        m_bRegistered = false;
    }
}

void FirebaseInit::OnConsentWaiting()
{
    NativeServices::Analytics().SetAnalyticsCollectionEnabled(false);
}

void FirebaseInit::OnConsentGiven(bool bConsented)
{
    if (bConsented)
    {
        StartCrashReportingAndAnalytics();
    }
    else
    {
        NativeServices::Analytics().SetAnalyticsCollectionEnabled(false);
    }
}

void FirebaseInit::OnConsentBypassed()
{
    StartCrashReportingAndAnalytics();
}

void FirebaseInit::StartCrashReportingAndAnalytics()
{
    // Safe to repeat on every consent, since Install does nothing when the handlers are already in
    // place.
    CrashHandlers::Install();
    NativeServices::Analytics().SetAnalyticsCollectionEnabled(true);
    // The analytics manager sends to this service only once it hears that collection is on.
    if (Plinthar::Analytics::AbstractAnalyticsManager* analytics =
            Plinthar::Analytics::AbstractAnalyticsManager::Instance)
    {
        analytics->OnFirebaseAnalyticsCollectionEnabled();
    }
    s_bStarted = true;
}
