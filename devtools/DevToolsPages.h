#pragma once
// The scripts of the developer pages: the frame-rate overlay (counter, toolbar and graph window),
// the advert test page, the advert-placement page, the log console's page and the user history's.

#include "interface/pages/cPage.h"

class GameObject;

namespace DevToolsPages
{
// Adds the page's developer scripts; false when the page is not a developer page.
bool AddPageScripts(cPage::ePage page, GameObject& pageObject);
} // namespace DevToolsPages
