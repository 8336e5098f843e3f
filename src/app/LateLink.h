#pragma once

namespace quellora::app {

// Hands `target` to a holder made before it, and takes it back as the link
// goes. Declared after both, the link goes first, so the holder never keeps
// a pointer to a part already gone, whatever runs while the rest is torn down.
template <class Holder, class Target>
class LateLink {
public:
    using Setter = void (Holder::*)(Target*);

    LateLink(Holder& holder, Setter set, Target& target) : m_holder(holder), m_set(set) { (m_holder.*m_set)(&target); }
    ~LateLink() { (m_holder.*m_set)(nullptr); }
    LateLink(const LateLink&) = delete;
    LateLink& operator=(const LateLink&) = delete;

private:
    Holder& m_holder;
    Setter m_set;
};

} // namespace quellora::app
