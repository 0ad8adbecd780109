#pragma once

namespace pk {

// Whether the task reader loads the combinations ("Cmxs"). A shell setting,
// on unless turned off.
bool loadCmxs();
void setLoadCmxs(bool on);

class ScopedLoadCmxs {
public:
    explicit ScopedLoadCmxs(bool on) : m_previous(loadCmxs()) { setLoadCmxs(on); }
    ~ScopedLoadCmxs() { setLoadCmxs(m_previous); }
    ScopedLoadCmxs(const ScopedLoadCmxs &) = delete;
    ScopedLoadCmxs &operator=(const ScopedLoadCmxs &) = delete;

private:
    bool m_previous;
};

} // namespace pk
