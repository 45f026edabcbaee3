#pragma once
// The scripts each page carries, by page: the one place where a page built from data gets the
// components that give it its behaviour (editor pages carry them in their templates).

#include "interface/pages/cPage.h"

class GameObject;

// Adds the scripts of that page to its page object (the parent of its elements).
void AddPageScripts(cPage::ePage page, GameObject& pageObject);
