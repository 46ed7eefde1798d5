/*
 * Hands out a regime's cars as owning pointers while storing weak ones, so the stored list keeps
 * no car alive. Both methods also drop the expired entries, which changes StoredCarCount().
 */
#include "platform/racing/RegimeSettings.h"

#include <algorithm>

namespace bt {

std::vector<std::shared_ptr<const CarPreset>> RegimeSettings::AvailableCars() {
    std::erase_if(m_AvailableCars, [](const auto& w) { return w.expired(); });
    std::vector<std::shared_ptr<const CarPreset>> out;
    out.reserve(m_AvailableCars.size());
    for (const auto& w : m_AvailableCars) out.push_back(w.lock());
    return out;
}

void RegimeSettings::AddAvailableCar(std::shared_ptr<const CarPreset> car) {
    m_AvailableCars.push_back(car);
    std::erase_if(m_AvailableCars, [](const auto& w) { return w.expired(); });
}

}  // namespace bt
