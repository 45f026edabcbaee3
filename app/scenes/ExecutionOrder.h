#pragma once
// The order in which the components of different types get each engine step. The game relies on a
// few of these (a manager that reads another in its creation step must come after it); they are
// all kept in this one table.

class World;

void RegisterExecutionOrder(World& world);
