#pragma once

#include "vellum/common/encryption_state.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

//! One AES operation through the Mbed TLS library, in GCM or CTR mode with a 16-, 24- or
//! 32-byte key. Both modes authenticate: GCM with its own tag, CTR with an HMAC-SHA256 over
//! the nonce, the additional data and the ciphertext under a key derived from the cipher key,
//! cut to the tag length. A wrong tag is an error. Not shared between threads.
class AESCipherState : public EncryptionState {
public:
	AESCipherState(EncryptionTypes::CipherType cipher, idx_t key_len);
	~AESCipherState() override;

	void InitializeEncryption(const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key, idx_t key_len,
	                          const_data_ptr_t aad = nullptr, idx_t aad_len = 0) override;
	void InitializeDecryption(const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key, idx_t key_len,
	                          const_data_ptr_t aad = nullptr, idx_t aad_len = 0) override;
	size_t Process(const_data_ptr_t in, idx_t in_len, data_ptr_t out, idx_t out_len) override;
	//! Writes the tag after an encryption; after a decryption InvalidInputException "Computed
	//! AES tag differs from read AES tag, are you using the right key?" on a mismatch.
	size_t Finalize(data_ptr_t out, idx_t out_len, data_ptr_t tag, idx_t tag_len) override;
	//! Bytes from the operating system's random source.
	void GenerateRandomData(data_ptr_t data, idx_t len) override;

	//! Overwrites memory with zeros in a way the compiler may not remove.
	static void SecureClearData(data_ptr_t data, idx_t len);

private:
	void Initialize(Mode mode, const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key, idx_t key_len,
	                const_data_ptr_t aad, idx_t aad_len);

	struct Context;
	unique_ptr<Context> context;
};

//! The built-in crypto module.
class AESCipherStateFactory : public EncryptionUtil {
public:
	shared_ptr<EncryptionState> CreateEncryptionState(EncryptionTypes::CipherType cipher,
	                                                  idx_t key_len) const override;
	//! True: nonces and salts come from the operating system, so encryption needs no extension.
	bool SupportsEncryption() override;
};

} // namespace vellum
