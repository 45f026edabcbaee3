#pragma once
// The A/B testing companion of the gameplay configuration. It holds no values yet: the game manager
// keeps one (m_ABTestingOverrides) so that tests of alternative tuning have a place to live, and
// nothing reads it.

class cABTestingOverrides
{
public:
    // The asset's enable hook; nothing to prepare.
    void OnEnable() {}

    template <class V> void Visit(V& /*v*/) {}
};
