#pragma once
// The scripts of the developer pages: the frame-rate overlay (counter, toolbar and graph window),
// the advert test page and the advert-placement page.

#include "interface/pages/cPage.h"

class GameObject;

namespace DevToolsPages
{
// Adds the page's developer scripts; false when the page is not a developer page.
bool AddPageScripts(cPage::ePage page, GameObject& pageObject);
} // namespace DevToolsPages
