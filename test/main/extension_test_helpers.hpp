#pragma once

// Extension files for tests: the footer that the packaging of an extension appends, a signing
// key made at run time, and a fresh directory per test. The signed digest is computed here on
// its own (one thread, plain Mbed TLS calls) so that the engine's parallel hashing is checked
// against an independent reading of the format.

#include <gtest/gtest.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>
#include <mbedtls/sha256.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace vellum {
namespace extension_test {

//! The bytes a packaging tool appends to a library: the 22-byte custom-section header and the
//! 512-byte footer with an all-zero signature.
struct FooterFields {
	std::string abi_type = "CPP";
	std::string extension_version = "v0.0.1";
	std::string engine_version;
	std::string platform;
	std::string magic = "4";
};

inline std::string MetadataField(const std::string &text) {
	std::string field(32, '\0');
	field.replace(0, std::min<size_t>(text.size(), 32), text.substr(0, 32));
	return field;
}

inline std::string BuildFooter(const FooterFields &fields) {
	std::string result;
	// section id 0, payload length 531, name length 16, the name, the footer length 512
	result += std::string("\x00\x93\x04\x10", 4);
	result += "vellum_signature";
	result += std::string("\x80\x04", 2);
	result += std::string(3 * 32, '\0');
	result += MetadataField(fields.abi_type);
	result += MetadataField(fields.extension_version);
	result += MetadataField(fields.engine_version);
	result += MetadataField(fields.platform);
	result += MetadataField(fields.magic);
	result += std::string(256, '\0');
	return result;
}

//! The digest that a signature covers: SHA-256 over the SHA-256 digests of the 1 MiB segments
//! of all bytes but the last 256.
inline std::string SignedDigest(const std::string &file) {
	const size_t signed_size = file.size() - 256;
	const size_t segment_size = 1024 * 1024;
	std::string digests;
	for (size_t start = 0; start < signed_size; start += segment_size) {
		unsigned char digest[32];
		auto length = std::min(segment_size, signed_size - start);
		mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(file.data()) + start, length, digest, 0);
		digests.append(reinterpret_cast<const char *>(digest), 32);
	}
	unsigned char result[32];
	mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(digests.data()), digests.size(), result, 0);
	return std::string(reinterpret_cast<const char *>(result), 32);
}

//! A 2048-bit RSA key made once per test program; nothing of it is stored anywhere.
class TestSigningKey {
public:
	static TestSigningKey &Get() {
		static TestSigningKey key;
		return key;
	}

	const std::string &PublicKeyPem() const { return public_key_pem; }

	//! The file with its last 256 bytes replaced by this key's signature.
	std::string Sign(std::string file) {
		auto digest = SignedDigest(file);
		unsigned char signature[MBEDTLS_MPI_MAX_SIZE];
		size_t signature_length = 0;
		if (mbedtls_pk_sign(&key, MBEDTLS_MD_SHA256, reinterpret_cast<const unsigned char *>(digest.data()), 32,
		                    signature, &signature_length, mbedtls_ctr_drbg_random, &random) != 0 ||
		    signature_length != 256) {
			throw std::runtime_error("signing failed");
		}
		file.replace(file.size() - 256, 256, reinterpret_cast<const char *>(signature), 256);
		return file;
	}

	TestSigningKey(const TestSigningKey &) = delete;
	TestSigningKey &operator=(const TestSigningKey &) = delete;

private:
	TestSigningKey() {
		mbedtls_pk_init(&key);
		mbedtls_entropy_init(&entropy);
		mbedtls_ctr_drbg_init(&random);
		const char *personalisation = "vellum extension tests";
		if (mbedtls_ctr_drbg_seed(&random, mbedtls_entropy_func, &entropy,
		                          reinterpret_cast<const unsigned char *>(personalisation),
		                          std::char_traits<char>::length(personalisation)) != 0 ||
		    mbedtls_pk_setup(&key, mbedtls_pk_info_from_type(MBEDTLS_PK_RSA)) != 0 ||
		    mbedtls_rsa_gen_key(mbedtls_pk_rsa(key), mbedtls_ctr_drbg_random, &random, 2048, 65537) != 0) {
			throw std::runtime_error("could not make a test key");
		}
		unsigned char pem[4096];
		if (mbedtls_pk_write_pubkey_pem(&key, pem, sizeof(pem)) != 0) {
			throw std::runtime_error("could not write the test key");
		}
		public_key_pem = reinterpret_cast<const char *>(pem);
	}
	~TestSigningKey() {
		mbedtls_pk_free(&key);
		mbedtls_ctr_drbg_free(&random);
		mbedtls_entropy_free(&entropy);
	}

	mbedtls_pk_context key;
	mbedtls_entropy_context entropy;
	mbedtls_ctr_drbg_context random;
	std::string public_key_pem;
};

inline std::string ReadFile(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	if (!in) {
		throw std::runtime_error("cannot read " + path);
	}
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string &path, const std::string &content) {
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(content.data(), static_cast<std::streamsize>(content.size()));
	if (!out) {
		throw std::runtime_error("cannot write " + path);
	}
}

//! A fresh directory, removed with everything in it when the object goes.
class TemporaryDirectory {
public:
	TemporaryDirectory() {
		char pattern[] = "/tmp/vellum_extension_test_XXXXXX";
		if (!mkdtemp(pattern)) {
			throw std::runtime_error("mkdtemp failed");
		}
		path = pattern;
	}
	~TemporaryDirectory() {
		std::error_code ignored;
		std::filesystem::remove_all(path, ignored);
	}
	TemporaryDirectory(const TemporaryDirectory &) = delete;
	TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;

	std::string Join(const std::string &name) const { return path + "/" + name; }

	std::string path;
};

} // namespace extension_test
} // namespace vellum
