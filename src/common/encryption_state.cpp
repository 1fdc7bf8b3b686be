#include "vellum/common/encryption_state.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

EncryptionState::EncryptionState(EncryptionTypes::CipherType cipher_p, idx_t key_len_p)
    : cipher(cipher_p), key_len(key_len_p), mode(Mode::ENCRYPT) {
}

EncryptionState::~EncryptionState() = default;

void EncryptionState::InitializeEncryption(const_data_ptr_t, idx_t, const_data_ptr_t, idx_t, const_data_ptr_t,
                                           idx_t) {
	throw NotImplementedException("EncryptionState Abstract Class is called");
}

void EncryptionState::InitializeDecryption(const_data_ptr_t, idx_t, const_data_ptr_t, idx_t, const_data_ptr_t,
                                           idx_t) {
	throw NotImplementedException("EncryptionState Abstract Class is called");
}

size_t EncryptionState::Process(const_data_ptr_t, idx_t, data_ptr_t, idx_t) {
	throw NotImplementedException("EncryptionState Abstract Class is called");
}

size_t EncryptionState::Finalize(data_ptr_t, idx_t, data_ptr_t, idx_t) {
	throw NotImplementedException("EncryptionState Abstract Class is called");
}

void EncryptionState::GenerateRandomData(data_ptr_t, idx_t) {
	throw NotImplementedException("EncryptionState Abstract Class is called");
}

} // namespace vellum
