#include "vellum/storage/encryption/aes_cipher_state.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/secure_random.hpp"

#include <cstring>
#include <mbedtls/aes.h>
#include <mbedtls/gcm.h>
#include <mbedtls/md.h>
#include <mbedtls/platform_util.h>

namespace vellum {

namespace {

constexpr idx_t MAC_KEY_SIZE = 32;
constexpr idx_t MAC_SIZE = 32;
constexpr idx_t CTR_BLOCK_SIZE = 16;
//! Separates the CTR authentication key from the cipher key derived from the same bytes.
const char *const CTR_MAC_KEY_LABEL = "vellum block authentication key";

bool ConstantTimeEquals(const_data_ptr_t a, const_data_ptr_t b, idx_t len) {
	data_t difference = 0;
	for (idx_t i = 0; i < len; i++) {
		difference |= a[i] ^ b[i];
	}
	return difference == 0;
}

void CheckKeyLength(EncryptionTypes::CipherType cipher, idx_t key_len) {
	if (key_len == 16 || key_len == 24 || key_len == 32) {
		return;
	}
	switch (cipher) {
	case EncryptionTypes::GCM:
		throw InternalException("Invalid AES key length for GCM");
	case EncryptionTypes::CTR:
		throw InternalException("Invalid AES key length for CTR");
	default:
		throw InternalException("Invalid AES key length for CBC");
	}
}

void Hmac(const_data_ptr_t key, idx_t key_len, const_data_ptr_t message, idx_t message_len, data_ptr_t out) {
	auto info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
	if (!info || mbedtls_md_hmac(info, key, key_len, message, message_len, out) != 0) {
		throw InternalException("HMAC256 Error");
	}
}

} // namespace

struct AESCipherState::Context {
	Context() {
		mbedtls_gcm_init(&gcm);
		mbedtls_aes_init(&aes);
		mbedtls_md_init(&hmac);
	}
	~Context() {
		mbedtls_gcm_free(&gcm);
		mbedtls_aes_free(&aes);
		mbedtls_md_free(&hmac);
		mbedtls_platform_zeroize(counter, sizeof(counter));
		mbedtls_platform_zeroize(stream_block, sizeof(stream_block));
	}

	mbedtls_gcm_context gcm;
	mbedtls_aes_context aes;
	mbedtls_md_context_t hmac;
	unsigned char counter[CTR_BLOCK_SIZE] = {};
	unsigned char stream_block[CTR_BLOCK_SIZE] = {};
	size_t counter_offset = 0;
	bool initialized = false;
};

AESCipherState::AESCipherState(EncryptionTypes::CipherType cipher_p, idx_t key_len_p)
    : EncryptionState(cipher_p, key_len_p), context(make_uniq<Context>()) {
	switch (cipher) {
	case EncryptionTypes::GCM:
	case EncryptionTypes::CTR:
		break;
	case EncryptionTypes::CBC:
		throw InvalidInputException("CBC cipher is disabled");
	default:
		throw InternalException("Invalid Encryption/Decryption Cipher: %s", EncryptionTypes::CipherToString(cipher));
	}
	CheckKeyLength(cipher, key_len);
}

AESCipherState::~AESCipherState() = default;

void AESCipherState::SecureClearData(data_ptr_t data, idx_t len) {
	mbedtls_platform_zeroize(data, len);
}

void AESCipherState::GenerateRandomData(data_ptr_t data, idx_t len) {
	FillSecureRandom(data, len);
}

void AESCipherState::InitializeEncryption(const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key, idx_t key_len_p,
                                          const_data_ptr_t aad, idx_t aad_len) {
	Initialize(Mode::ENCRYPT, iv, iv_len, key, key_len_p, aad, aad_len);
}

void AESCipherState::InitializeDecryption(const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key, idx_t key_len_p,
                                          const_data_ptr_t aad, idx_t aad_len) {
	Initialize(Mode::DECRYPT, iv, iv_len, key, key_len_p, aad, aad_len);
}

void AESCipherState::Initialize(Mode mode_p, const_data_ptr_t iv, idx_t iv_len, const_data_ptr_t key,
                                idx_t key_len_p, const_data_ptr_t aad, idx_t aad_len) {
	if (key_len_p != key_len) {
		throw InternalException("Invalid encryption key length, expected %llu, got %llu", key_len, key_len_p);
	}
	mode = mode_p;
	auto &ctx = *context;
	auto key_bits = (unsigned int)(key_len * 8);
	if (cipher == EncryptionTypes::GCM) {
		if (mbedtls_gcm_setkey(&ctx.gcm, MBEDTLS_CIPHER_ID_AES, key, key_bits) != 0) {
			throw InternalException("Failed to set AES key for encryption");
		}
		auto gcm_mode = mode == Mode::ENCRYPT ? MBEDTLS_GCM_ENCRYPT : MBEDTLS_GCM_DECRYPT;
		if (mbedtls_gcm_starts(&ctx.gcm, gcm_mode, iv, iv_len, aad, aad_len) != 0) {
			throw InternalException("Failed to set IV for encryption");
		}
	} else {
		// CTR uses the encryption key schedule in both directions
		if (mbedtls_aes_setkey_enc(&ctx.aes, key, key_bits) != 0) {
			throw InternalException("Failed to set AES key for encryption");
		}
		if (iv_len != CTR_BLOCK_SIZE) {
			throw InternalException("Failed to set IV for encryption");
		}
		memcpy(ctx.counter, iv, CTR_BLOCK_SIZE);
		ctx.counter_offset = 0;
		// encrypt-then-MAC under a key of its own, so that CTR blocks are authenticated like GCM ones
		data_t mac_key[MAC_KEY_SIZE];
		Hmac(key, key_len, const_data_ptr_cast(CTR_MAC_KEY_LABEL), strlen(CTR_MAC_KEY_LABEL), mac_key);
		auto info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
		if (!info || mbedtls_md_setup(&ctx.hmac, info, 1) != 0 ||
		    mbedtls_md_hmac_starts(&ctx.hmac, mac_key, MAC_KEY_SIZE) != 0 ||
		    mbedtls_md_hmac_update(&ctx.hmac, iv, iv_len) != 0) {
			mbedtls_platform_zeroize(mac_key, MAC_KEY_SIZE);
			throw InternalException("failed to init hmac");
		}
		mbedtls_platform_zeroize(mac_key, MAC_KEY_SIZE);
		if (aad_len > 0 && mbedtls_md_hmac_update(&ctx.hmac, aad, aad_len) != 0) {
			throw InternalException("Failed to set AAD");
		}
	}
	ctx.initialized = true;
}

size_t AESCipherState::Process(const_data_ptr_t in, idx_t in_len, data_ptr_t out, idx_t out_len) {
	auto &ctx = *context;
	if (!ctx.initialized || out_len < in_len) {
		throw InternalException("Encryption or Decryption failed at Process");
	}
	if (cipher == EncryptionTypes::GCM) {
		if (mbedtls_gcm_update(&ctx.gcm, in_len, in, out) != 0) {
			throw InternalException("Encryption or Decryption failed at Process");
		}
		return in_len;
	}
	if (mode == Mode::DECRYPT && mbedtls_md_hmac_update(&ctx.hmac, in, in_len) != 0) {
		throw InternalException("Encryption or Decryption failed at Process");
	}
	if (mbedtls_aes_crypt_ctr(&ctx.aes, in_len, &ctx.counter_offset, ctx.counter, ctx.stream_block, in, out) != 0) {
		throw InternalException("Encryption or Decryption failed at Process");
	}
	if (mode == Mode::ENCRYPT && mbedtls_md_hmac_update(&ctx.hmac, out, in_len) != 0) {
		throw InternalException("Encryption or Decryption failed at Process");
	}
	return in_len;
}

size_t AESCipherState::Finalize(data_ptr_t out, idx_t out_len, data_ptr_t tag, idx_t tag_len) {
	auto &ctx = *context;
	if (!ctx.initialized) {
		throw InternalException("Encryption or Decryption failed at Finalize");
	}
	data_t computed[MAC_SIZE];
	if (tag_len < 4 || tag_len > 16) {
		throw InternalException("Invalid AES tag length %llu", tag_len);
	}
	if (cipher == EncryptionTypes::GCM) {
		if (mbedtls_gcm_finish(&ctx.gcm, computed, tag_len) != 0) {
			throw InternalException("Encryption or Decryption failed at Finalize");
		}
	} else if (mbedtls_md_hmac_finish(&ctx.hmac, computed) != 0) {
		throw InternalException("Encryption or Decryption failed at Finalize");
	}
	ctx.initialized = false;
	if (mode == Mode::ENCRYPT) {
		memcpy(tag, computed, tag_len);
		return 0;
	}
	if (!ConstantTimeEquals(computed, tag, tag_len)) {
		throw InvalidInputException("Computed AES tag differs from read AES tag, are you using the right key?");
	}
	return 0;
}

shared_ptr<EncryptionState> AESCipherStateFactory::CreateEncryptionState(EncryptionTypes::CipherType cipher,
                                                                         idx_t key_len) const {
	return make_shared_ptr<AESCipherState>(cipher, key_len);
}

bool AESCipherStateFactory::SupportsEncryption() {
	return true;
}

} // namespace vellum
