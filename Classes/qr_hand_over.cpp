/*
 * Keeps one string and a pending flag under a mutex: Post overwrites and flags it, Take clears the
 * flag but leaves the string for LastText.
 */
#include "Classes/qr_hand_over.h"

#include <utility>

void QRCodeHandOver::Post(std::string text) {
    const std::lock_guard lock(m_Mutex);
    m_QRCodefn = std::move(text);
    m_bQRCodePending.store(true, std::memory_order_release);
}

std::optional<std::string> QRCodeHandOver::Take() {
    const std::lock_guard lock(m_Mutex);
    if (!m_bQRCodePending.exchange(false, std::memory_order_acq_rel)) return std::nullopt;
    return m_QRCodefn;
}

std::string QRCodeHandOver::LastText() const {
    const std::lock_guard lock(m_Mutex);
    return m_QRCodefn;
}
