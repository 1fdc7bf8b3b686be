#include "vellum/common/file_system.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension/parsed_extension_metadata.hpp"
#include "vellum/main/extension_helper.hpp"

#include "../helpers/error_capture.hpp"
#include "extension_test_helpers.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vellum {
namespace {

using namespace extension_test;

constexpr size_t MIB = 1024 * 1024;

//! A file of the given size whose last 512 bytes are a footer for this engine.
std::string PackagedFile(size_t size) {
	FooterFields fields;
	fields.engine_version = ExtensionHelper::GetVersionDirectoryName();
	fields.platform = Vellum::Platform();
	auto footer = BuildFooter(fields).substr(22);
	std::string body(size - footer.size(), '\0');
	std::mt19937 random(static_cast<unsigned>(size));
	for (auto &c : body) {
		c = static_cast<char>(random());
	}
	return body + footer;
}

class ExtensionSignature : public ::testing::Test {
protected:
	bool Check(const std::string &content, const vector<std::string> &keys) {
		auto path = directory.Join("signed.vellum_extension");
		WriteFile(path, content);
		auto handle = fs->OpenFile(path, FileFlags::FILE_FLAGS_READ);
		auto metadata = ExtensionHelper::ParseExtensionMetaData(*handle);
		auto result = ExtensionHelper::CheckExtensionSignature(*handle, metadata, keys);
		EXPECT_EQ(metadata.signature, content.substr(content.size() - 256));
		return result;
	}

	TemporaryDirectory directory;
	unique_ptr<FileSystem> fs = FileSystem::CreateLocal();
	vector<std::string> keys{TestSigningKey::Get().PublicKeyPem()};
};

TEST_F(ExtensionSignature, SignedFilesVerifyAcrossSegmentBoundaries) {
	// the signed part: one short segment, exactly one and two segments, one byte past them
	for (size_t size : {size_t(512), MIB + 256, MIB + 257, 2 * MIB + 256, 3 * MIB + 1000}) {
		SCOPED_TRACE(size);
		auto file = TestSigningKey::Get().Sign(PackagedFile(size));
		EXPECT_TRUE(Check(file, keys));
	}
}

TEST_F(ExtensionSignature, AnyChangedByteOrAnotherKeyFailsTheCheck) {
	const auto file = TestSigningKey::Get().Sign(PackagedFile(MIB + 4096));
	ASSERT_TRUE(Check(file, keys));
	struct Change {
		const char *what;
		size_t offset;
	};
	const Change changes[] = {
	    {"first byte", 0},
	    {"last byte of the first segment", MIB - 1},
	    {"custom-section header", file.size() - 512 - 10},
	    {"extension version in the footer", file.size() - 512 + 130},
	    {"platform in the footer", file.size() - 512 + 192},
	    {"signature", file.size() - 100},
	};
	for (auto &change : changes) {
		SCOPED_TRACE(change.what);
		auto damaged = file;
		damaged[change.offset] ^= 0x20;
		EXPECT_FALSE(Check(damaged, keys));
	}
	auto unsigned_file = PackagedFile(MIB + 4096);
	EXPECT_FALSE(Check(unsigned_file, keys)) << "an all-zero signature";
	// the file's own signature verifies only against the key that made it
	EXPECT_FALSE(Check(file, ExtensionHelper::GetPublicKeys(true)));
	EXPECT_FALSE(Check(file, {}));
}

TEST_F(ExtensionSignature, KeysAreTriedInOrderAndAMalformedKeyIsAnError) {
	auto file = TestSigningKey::Get().Sign(PackagedFile(4096));
	auto core_keys = ExtensionHelper::GetPublicKeys(false);
	auto all_keys = ExtensionHelper::GetPublicKeys(true);
	ASSERT_LE(core_keys.size(), all_keys.size());
	EXPECT_TRUE(std::equal(core_keys.begin(), core_keys.end(), all_keys.begin()))
	    << "community keys come after the core keys";
	auto with_test_key = all_keys;
	with_test_key.push_back(TestSigningKey::Get().PublicKeyPem());
	EXPECT_TRUE(Check(file, with_test_key));
	EXPECT_EQ(ErrorMessage<std::runtime_error>([&] { Check(file, {"not a key"}); }), "RSA public key import error");
}

} // namespace
} // namespace vellum
