#pragma once

#include "vellum/common/encryption_types.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

//! One cipher operation (an encryption or a decryption). Made by a crypto module for each
//! block, header or canary, used once and never shared between threads. Every operation of
//! this base raises NotImplementedException "EncryptionState Abstract Class is called".
class EncryptionState {
public:
	enum class Mode : uint8_t { ENCRYPT = 0, DECRYPT = 1 };

	EncryptionState(EncryptionTypes::CipherType cipher, idx_t key_len);
	virtual ~EncryptionState();

	virtual void InitializeEncryption(const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key, idx_t key_len,
	                                  const_data_ptr_t aad = nullptr, idx_t aad_len = 0);
	virtual void InitializeDecryption(const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key, idx_t key_len,
	                                  const_data_ptr_t aad = nullptr, idx_t aad_len = 0);
	//! Transforms in_len bytes of in into out (which may be in); the bytes written.
	virtual size_t Process(const_data_ptr_t in, idx_t in_len, data_ptr_t out, idx_t out_len);
	//! Ends the operation: writes the authentication tag after an encryption, checks it after a
	//! decryption (a mismatch is an error).
	virtual size_t Finalize(data_ptr_t out, idx_t out_len, data_ptr_t tag, idx_t tag_len);
	//! Fills the buffer with random bytes fit for nonces and keys.
	virtual void GenerateRandomData(data_ptr_t data, idx_t len);

	EncryptionTypes::CipherType GetCipher() const {
		return cipher;
	}

protected:
	EncryptionTypes::CipherType cipher;
	idx_t key_len;
	Mode mode;
};

//! A crypto module: the factory of cipher states. The database instance holds one.
class EncryptionUtil {
public:
	virtual ~EncryptionUtil() = default;

	virtual shared_ptr<EncryptionState> CreateEncryptionState(EncryptionTypes::CipherType cipher,
	                                                          idx_t key_len) const = 0;
	//! Whether the module can encrypt (it has a secure source of random bytes).
	virtual bool SupportsEncryption() {
		return true;
	}
};

} // namespace vellum
