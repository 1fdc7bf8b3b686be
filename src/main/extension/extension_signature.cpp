// The signature check of extension files: the last 256 bytes of a file are an RSA signature
// (PKCS #1 v1.5 with SHA-256) over the SHA-256 of the concatenated SHA-256 digests of the
// 1 MiB segments of everything before them. The segments are hashed in parallel.

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/storage/encryption/hash_state.hpp"

#include <algorithm>
#include <exception>
#include <thread>

namespace vellum {

namespace {

constexpr idx_t SEGMENT_SIZE = 1024ULL * 1024ULL;
constexpr idx_t READ_SIZE = 8192;
// Hashing is bound by reading; more threads than this only add start-up cost, and a large
// file must not start thousands of them.
constexpr idx_t MAX_HASHING_THREADS = 16;

// The maker's signing keys, in the order they are tried. This build carries no production
// key yet: until the project signs its releases, only keys that the embedding program trusts
// (DBConfig::extension_signing_keys) verify a signature, and otherwise a file loads only with
// allow_unsigned_extensions.
const char *const CORE_PUBLIC_KEYS[] = {nullptr};
const char *const COMMUNITY_PUBLIC_KEYS[] = {nullptr};

void ComputeSHA256FileSegment(FileHandle &handle, idx_t start, idx_t end, std::string &result) {
	SHA256State state;
	std::string buffer;
	for (idx_t offset = start; offset < end;) {
		auto length = std::min(end - offset, READ_SIZE);
		buffer.resize(length);
		handle.Read(&buffer[0], length, offset);
		state.AddString(buffer);
		offset += length;
	}
	result = state.Finalize();
}

//! Hashes the segments whose index is worker, worker + stride, ...; the first error stops the
//! worker and is kept for the caller.
void HashSegments(FileHandle &handle, idx_t signed_size, idx_t worker, idx_t stride, vector<std::string> &digests,
                  ErrorData &error) {
	try {
		for (idx_t segment = worker; segment < digests.size(); segment += stride) {
			auto start = segment * SEGMENT_SIZE;
			auto end = std::min(start + SEGMENT_SIZE, signed_size);
			ComputeSHA256FileSegment(handle, start, end, digests[segment]);
		}
	} catch (std::exception &ex) {
		error = ErrorData(ex);
	} catch (...) { // NOLINT: nothing may leave a thread
		error = ErrorData(ExceptionType::UNKNOWN_TYPE, "Unknown error while hashing an extension file");
	}
}

//! The SHA-256 of the concatenated segment digests of the first signed_size bytes.
std::string ComputeSignedDigest(FileHandle &handle, idx_t signed_size) {
	auto segment_count = (signed_size + SEGMENT_SIZE - 1) / SEGMENT_SIZE;
	vector<std::string> digests(segment_count);
	idx_t thread_count = std::max<idx_t>(std::thread::hardware_concurrency(), 1);
	thread_count = std::min<idx_t>(std::min(thread_count, MAX_HASHING_THREADS), segment_count);
	vector<ErrorData> errors(thread_count);
	vector<std::thread> threads;
	ErrorData start_error;
	try {
		for (idx_t worker = 0; worker < thread_count; worker++) {
			threads.emplace_back(HashSegments, std::ref(handle), signed_size, worker, thread_count, std::ref(digests),
			                     std::ref(errors[worker]));
		}
	} catch (std::exception &ex) {
		start_error = ErrorData(ex);
	}
	// Every started thread is joined before anything is reported.
	for (auto &thread : threads) {
		thread.join();
	}
	if (start_error.HasError()) {
		start_error.Throw("Could not start the threads that check an extension's signature: ");
	}
	for (auto &error : errors) {
		if (error.HasError()) {
			error.Throw();
		}
	}
	std::string concatenated;
	for (auto &digest : digests) {
		concatenated += digest;
	}
	return ComputeSha256Hash(concatenated);
}

void AddKeys(const char *const *keys, vector<std::string> &result) {
	for (auto key = keys; *key; key++) {
		result.emplace_back(*key);
	}
}

} // namespace

vector<std::string> ExtensionHelper::GetPublicKeys(bool allow_community_extensions) {
	vector<std::string> result;
	AddKeys(CORE_PUBLIC_KEYS, result);
	if (allow_community_extensions) {
		AddKeys(COMMUNITY_PUBLIC_KEYS, result);
	}
	return result;
}

bool ExtensionHelper::CheckExtensionSignature(FileHandle &handle, ParsedExtensionMetaData &parsed_metadata,
                                              bool allow_community_extensions) {
	return CheckExtensionSignature(handle, parsed_metadata, GetPublicKeys(allow_community_extensions));
}

bool ExtensionHelper::CheckExtensionSignature(FileHandle &handle, ParsedExtensionMetaData &parsed_metadata,
                                              const vector<std::string> &public_keys) {
	auto signature_offset = handle.GetFileSize() - ParsedExtensionMetaData::SIGNATURE_SIZE;
	auto digest = ComputeSignedDigest(handle, signature_offset);

	parsed_metadata.signature.resize(ParsedExtensionMetaData::SIGNATURE_SIZE);
	handle.Read(&parsed_metadata.signature[0], ParsedExtensionMetaData::SIGNATURE_SIZE, signature_offset);
	for (auto &key : public_keys) {
		if (IsValidSha256Signature(key, parsed_metadata.signature, digest)) {
			return true;
		}
	}
	return false;
}

} // namespace vellum
