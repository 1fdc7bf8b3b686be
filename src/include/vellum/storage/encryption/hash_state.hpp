#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

//! An incremental SHA-256 through the Mbed TLS library. Failures raise "SHA256 Error".
class SHA256State {
public:
	static constexpr idx_t HASH_SIZE = 32;

	SHA256State();
	~SHA256State();

	void AddString(const std::string &text);
	void AddBytes(const_data_ptr_t bytes, idx_t length);
	void AddSalt(const_data_ptr_t salt, idx_t length);
	//! The 32-byte binary digest.
	std::string Finalize();
	void FinalizeDerivedKey(data_ptr_t hash);
	//! 64 lowercase hexadecimal characters, without a terminator.
	void FinishHex(char *out);

private:
	struct Context;
	unique_ptr<Context> context;
};

//! An incremental SHA-1. Failures raise "SHA1 Error".
class SHA1State {
public:
	static constexpr idx_t HASH_SIZE = 20;

	SHA1State();
	~SHA1State();

	void AddString(const std::string &text);
	//! The 20-byte binary digest.
	std::string Finalize();
	//! 40 lowercase hexadecimal characters, without a terminator.
	void FinishHex(char *out);

private:
	struct Context;
	unique_ptr<Context> context;
};

void ComputeSha256Hash(const_data_ptr_t bytes, idx_t length, data_ptr_t out);
std::string ComputeSha256Hash(const std::string &text);
//! Whether the 256-byte RSA signature over the 32-byte hash verifies with the public key (PEM).
bool IsValidSha256Signature(const std::string &pubkey, const std::string &signature, const std::string &sha256_hash);
//! HMAC-SHA-256 of the message under the key into 32 bytes.
void Hmac256(const_data_ptr_t key, idx_t key_length, const_data_ptr_t message, idx_t message_length, data_ptr_t out);
//! 2 x length lowercase hexadecimal characters, the high nibble first, no terminator.
void ToBase16(const_data_ptr_t input, char *output, idx_t length);

} // namespace vellum
