#pragma once
// The scripts of the reward, celebration, settings, credits, language and profile pages, by page:
// what a page built from data gets from the page scripts table (cPageScripts).

#include "interface/pages/cPage.h"

class GameObject;

// Adds the scripts of that page to its page object; false for a page that is not one of these.
bool AddScreenPageScripts(cPage::ePage page, GameObject& pageObject);
