#include "vellum/storage/encryption/hash_state.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

#include <mbedtls/md.h>
#include <mbedtls/pk.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>
#include <stdexcept>

namespace vellum {

struct SHA256State::Context {
	mbedtls_sha256_context sha;
};

struct SHA1State::Context {
	mbedtls_sha1_context sha;
};

namespace {

void CheckSha256(int result) {
	if (result != 0) {
		throw std::runtime_error("SHA256 Error");
	}
}

void CheckSha1(int result) {
	if (result != 0) {
		throw std::runtime_error("SHA1 Error");
	}
}

} // namespace

SHA256State::SHA256State() : context(make_uniq<Context>()) {
	mbedtls_sha256_init(&context->sha);
	CheckSha256(mbedtls_sha256_starts_ret(&context->sha, 0));
}

SHA256State::~SHA256State() {
	mbedtls_sha256_free(&context->sha);
}

void SHA256State::AddString(const std::string &text) {
	AddBytes(const_data_ptr_cast(text.data()), text.size());
}

void SHA256State::AddBytes(const_data_ptr_t bytes, idx_t length) {
	CheckSha256(mbedtls_sha256_update_ret(&context->sha, bytes, length));
}

void SHA256State::AddSalt(const_data_ptr_t salt, idx_t length) {
	AddBytes(salt, length);
}

std::string SHA256State::Finalize() {
	std::string hash(HASH_SIZE, '\0');
	CheckSha256(mbedtls_sha256_finish_ret(&context->sha, data_ptr_cast(&hash[0])));
	return hash;
}

void SHA256State::FinalizeDerivedKey(data_ptr_t hash) {
	CheckSha256(mbedtls_sha256_finish_ret(&context->sha, hash));
}

void SHA256State::FinishHex(char *out) {
	auto hash = Finalize();
	ToBase16(const_data_ptr_cast(hash.data()), out, HASH_SIZE);
}

SHA1State::SHA1State() : context(make_uniq<Context>()) {
	mbedtls_sha1_init(&context->sha);
	CheckSha1(mbedtls_sha1_starts_ret(&context->sha));
}

SHA1State::~SHA1State() {
	mbedtls_sha1_free(&context->sha);
}

void SHA1State::AddString(const std::string &text) {
	CheckSha1(mbedtls_sha1_update_ret(&context->sha, const_data_ptr_cast(text.data()), text.size()));
}

std::string SHA1State::Finalize() {
	std::string hash(HASH_SIZE, '\0');
	CheckSha1(mbedtls_sha1_finish_ret(&context->sha, data_ptr_cast(&hash[0])));
	return hash;
}

void SHA1State::FinishHex(char *out) {
	auto hash = Finalize();
	ToBase16(const_data_ptr_cast(hash.data()), out, HASH_SIZE);
}

void ComputeSha256Hash(const_data_ptr_t bytes, idx_t length, data_ptr_t out) {
	CheckSha256(mbedtls_sha256_ret(bytes, length, out, 0));
}

std::string ComputeSha256Hash(const std::string &text) {
	std::string hash(SHA256State::HASH_SIZE, '\0');
	ComputeSha256Hash(const_data_ptr_cast(text.data()), text.size(), data_ptr_cast(&hash[0]));
	return hash;
}

bool IsValidSha256Signature(const std::string &pubkey, const std::string &signature, const std::string &sha256_hash) {
	if (signature.size() != 256 || sha256_hash.size() != 32) {
		throw std::runtime_error("Invalid input lengths, expected signature length 256, got " +
		                         std::to_string(signature.size()) + ", hash length 32, got " +
		                         std::to_string(sha256_hash.size()));
	}
	mbedtls_pk_context key;
	mbedtls_pk_init(&key);
	// the PEM parser wants the terminating zero counted
	if (mbedtls_pk_parse_public_key(&key, const_data_ptr_cast(pubkey.c_str()), pubkey.size() + 1) != 0) {
		mbedtls_pk_free(&key);
		throw std::runtime_error("RSA public key import error");
	}
	auto result = mbedtls_pk_verify(&key, MBEDTLS_MD_SHA256, const_data_ptr_cast(sha256_hash.data()),
	                                sha256_hash.size(), const_data_ptr_cast(signature.data()), signature.size());
	mbedtls_pk_free(&key);
	return result == 0;
}

void Hmac256(const_data_ptr_t key, idx_t key_length, const_data_ptr_t message, idx_t message_length, data_ptr_t out) {
	auto info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
	if (!info) {
		throw std::runtime_error("failed to init hmac");
	}
	if (mbedtls_md_hmac(info, key, key_length, message, message_length, out) != 0) {
		throw std::runtime_error("HMAC256 Error");
	}
}

void ToBase16(const_data_ptr_t input, char *output, idx_t length) {
	static constexpr const char *HEX = "0123456789abcdef";
	for (idx_t i = 0; i < length; i++) {
		output[2 * i] = HEX[input[i] >> 4];
		output[2 * i + 1] = HEX[input[i] & 0x0F];
	}
}

} // namespace vellum
