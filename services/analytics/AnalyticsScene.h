#pragma once

class Scene;

// The analytics manager and the A/B status reader of the tuning assets.
void AddAnalytics(Scene& scene);
