#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/main/extension_callback.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/extension_install_info.hpp"
#include "vellum/main/extension_manager.hpp"

#include "../common/serialization_test_helpers.hpp"
#include "../helpers/error_capture.hpp"
#include "extension_test_helpers.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace extension_test;

struct FailRecorder : public ExtensionCallback {
	explicit FailRecorder(std::vector<std::string> &failures) : failures(failures) {}
	void OnExtensionLoadFail(DatabaseInstance &db, const std::string &name, const ErrorData &error) override {
		failures.push_back(name);
	}
	std::vector<std::string> &failures;
};

//! Whether the dynamic loader has the file open: a refused file must never get there.
bool LibraryIsOpen(const std::string &path) {
	auto handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
	if (!handle) {
		return false;
	}
	dlclose(handle); // drops only the reference this check took
	return true;
}

class ExtensionLoad : public ::testing::Test {
protected:
	//! The library packaged as an extension file named `file_name` in the test directory:
	//! footer appended, then signed with the test key unless told otherwise.
	std::string Package(const std::string &library, const std::string &file_name, FooterFields fields, bool sign = true,
	                    const std::string &directory_path = std::string()) {
		auto content = ReadFile(library) + BuildFooter(fields);
		if (sign) {
			content = TestSigningKey::Get().Sign(content);
		}
		auto path = (directory_path.empty() ? directory.path : directory_path) + "/" + file_name;
		WriteFile(path, content);
		return path;
	}
	std::string Package(const std::string &library, const std::string &file_name) {
		return Package(library, file_name, Fields());
	}
	static FooterFields Fields(const std::string &abi_type = "CPP") {
		FooterFields fields;
		fields.abi_type = abi_type;
		fields.engine_version = abi_type == "C_STRUCT" ? "v1.2.0" : ExtensionHelper::GetVersionDirectoryName();
		fields.platform = Vellum::Platform();
		return fields;
	}

	//! A database that trusts the test key, keeps installed extensions in the test directory
	//! and installs nothing by itself.
	unique_ptr<Vellum> Open(bool allow_unsigned = false, bool allow_mismatch = false) {
		DBConfig config;
		config.options.load_linked_extensions = false;
		config.options.autoinstall_known_extensions = false;
		config.options.allow_unsigned_extensions = allow_unsigned;
		config.options.extension_directory = ExtensionRoot();
		if (allow_mismatch) {
			config.SetOptionByName("allow_extensions_metadata_mismatch", Value::BOOLEAN(true));
		}
		config.extension_signing_keys.push_back(TestSigningKey::Get().PublicKeyPem());
		auto db = make_uniq<Vellum>(nullptr, &config);
		db->instance->config.extension_callbacks.push_back(make_uniq<FailRecorder>(failures));
		return db;
	}
	std::string ExtensionRoot() const { return directory.Join("extensions"); }
	std::string InstallDirectory() const {
		return ExtensionRoot() + "/" + ExtensionHelper::GetVersionDirectoryName() + "/" + Vellum::Platform();
	}
	void Load(Vellum &db, const std::string &extension) {
		ExtensionHelper::LoadExternalExtension(*db.instance, db.GetFileSystem(), extension);
	}
	//! The raw message and type of the error the load raises.
	std::pair<ExceptionType, std::string> LoadError(Vellum &db, const std::string &extension) {
		return ErrorOf([&] { Load(db, extension); });
	}
	static optional_ptr<ScalarFunctionCatalogEntry> SampleFunction(Vellum &db) {
		ExtensionLoader lookup(*db.instance, "lookup");
		return lookup.TryGetFunction("sample_answer");
	}
	static std::string UnsignedError(const std::string &path) {
		return "Extension \"" + path +
		       "\" could not be loaded because its signature is either missing or invalid and unsigned extensions "
		       "are disabled by configuration (allow_unsigned_extensions)";
	}

	TemporaryDirectory directory;
	std::vector<std::string> failures;
};

TEST_F(ExtensionLoad, ASignedFileLoadsByPathOnceAndRegisters) {
	auto db = Open();
	// the entry point's name comes from the lower-cased file name, up to its first dot
	auto path = Package(VELLUM_SAMPLE_EXTENSION, "Sample_Ext.build.vellum_extension");
	EXPECT_FALSE(SampleFunction(*db));
	Load(*db, path);
	auto &manager = ExtensionManager::Get(*db->instance);
	auto info = manager.GetExtensionInfo("sample_ext");
	ASSERT_TRUE(info);
	EXPECT_TRUE(info->IsLoaded());
	ASSERT_TRUE(info->install_record);
	EXPECT_EQ(info->install_record->mode, ExtensionInstallMode::NOT_INSTALLED);
	EXPECT_EQ(info->install_record->full_path, path);
	EXPECT_EQ(info->install_record->version, "v0.0.1");
	ASSERT_TRUE(info->description_record);
	EXPECT_EQ(info->description_record->description, "Answers one question");
	EXPECT_TRUE(SampleFunction(*db));
	EXPECT_TRUE(LibraryIsOpen(path));

	// a loaded extension returns at once, without looking at any file
	std::remove(path.c_str());
	Load(*db, path);
	Load(*db, "SAMPLE_EXT");
	EXPECT_TRUE(failures.empty());
}

TEST_F(ExtensionLoad, UnsignedOrDamagedFilesAreNeverOpened) {
	auto db = Open();
	auto unsigned_path = Package(VELLUM_SAMPLE_EXTENSION, "sample_ext.vellum_extension", Fields(), false);
	EXPECT_EQ(LoadError(*db, unsigned_path), std::make_pair(ExceptionType::IO, UnsignedError(unsigned_path)));

	// a signed file with one byte of its code changed
	auto content = TestSigningKey::Get().Sign(ReadFile(VELLUM_SAMPLE_EXTENSION) + BuildFooter(Fields()));
	content[content.size() / 3] ^= 0x01;
	auto damaged_path = directory.Join("damaged/sample_ext.vellum_extension");
	WriteFile(damaged_path, content);
	EXPECT_EQ(LoadError(*db, damaged_path), std::make_pair(ExceptionType::IO, UnsignedError(damaged_path)));

	EXPECT_FALSE(LibraryIsOpen(unsigned_path));
	EXPECT_FALSE(LibraryIsOpen(damaged_path));
	EXPECT_FALSE(db->ExtensionIsLoaded("sample_ext"));
	EXPECT_FALSE(SampleFunction(*db));
	EXPECT_EQ(failures, (std::vector<std::string>{"sample_ext", "sample_ext"}));

	// the same unsigned file loads when the database allows unsigned extensions
	auto permissive = Open(true);
	Load(*permissive, unsigned_path);
	EXPECT_TRUE(permissive->ExtensionIsLoaded("sample_ext"));
}

TEST_F(ExtensionLoad, AFooterForAnotherEngineIsRefusedBeforeTheSignature) {
	auto fields = Fields();
	fields.platform = "beos_m68k";
	const std::string mismatch = "The file was built for the platform 'beos_m68k', but we can only load extensions "
	                             "built for platform '" +
	                             Vellum::Platform() + "'.";
	auto signed_path =
	    Package(VELLUM_SAMPLE_EXTENSION, "sample_ext.vellum_extension", fields, true, directory.Join("signed"));
	auto unsigned_path =
	    Package(VELLUM_SAMPLE_EXTENSION, "sample_ext.vellum_extension", fields, false, directory.Join("unsigned"));
	auto no_footer = directory.Join("sample_ext.so.vellum_extension");
	WriteFile(no_footer, ReadFile(VELLUM_SAMPLE_EXTENSION));
	const std::string not_extension =
	    "The file is not a Vellum extension. The metadata at the end of the file is invalid";

	auto strict = Open();
	auto permissive = Open(true);
	for (auto db : {strict.get(), permissive.get()}) {
		SCOPED_TRACE(db == strict.get() ? "signed extensions only" : "unsigned extensions allowed");
		for (auto &path : {signed_path, unsigned_path}) {
			EXPECT_EQ(LoadError(*db, path),
			          std::make_pair(ExceptionType::INVALID_INPUT, "Failed to load '" + path + "', " + mismatch));
		}
		EXPECT_EQ(LoadError(*db, no_footer),
		          std::make_pair(ExceptionType::INVALID_INPUT, "Failed to load '" + no_footer + "', " + not_extension));
	}
	auto tiny = directory.Join("tiny.vellum_extension");
	WriteFile(tiny, "short");
	EXPECT_EQ(LoadError(*strict, tiny),
	          std::make_pair(ExceptionType::INVALID_INPUT,
	                         "File '" + tiny +
	                             "' is not a Vellum extension. Valid Vellum extensions must be at least "
	                             "512 bytes"));

	// an unknown ABI type is the file's fault: the database stays usable
	auto odd = Package(VELLUM_SAMPLE_EXTENSION, "odd.vellum_extension", Fields("WASM"));
	EXPECT_EQ(LoadError(*strict, odd),
	          std::make_pair(ExceptionType::INVALID_INPUT, std::string("Unknown ABI type for extension: 'WASM'")));
	EXPECT_FALSE(LibraryIsOpen(odd));

	// both switches on: nothing is checked
	auto anything = Open(true, true);
	Load(*anything, unsigned_path);
	EXPECT_TRUE(anything->ExtensionIsLoaded("sample_ext"));
}

TEST_F(ExtensionLoad, ByNameFromTheExtensionDirectoryWithItsInstallRecord) {
	auto db = Open();
	auto expected_path = InstallDirectory() + "/sample_ext.vellum_extension";
	auto missing_error = LoadError(*db, "sample_ext");
	EXPECT_EQ(missing_error.first, ExceptionType::IO);
	// the full resolved path, then the similar known names
	EXPECT_EQ(missing_error.second.rfind("Extension \"" + expected_path + "\" not found.\n\nCandidate extensions: ", 0),
	          0u)
	    << missing_error.second;
	auto json_path = InstallDirectory() + "/json.vellum_extension";
	auto json_error = LoadError(*db, "JSON");
	EXPECT_EQ(json_error.second, "Extension \"" + json_path +
	                                 "\" not found.\nExtension \"JSON\" is an existing extension.\n\nInstall it first "
	                                 "using \"INSTALL JSON\".");

	auto path = Package(VELLUM_SAMPLE_EXTENSION, "sample_ext.vellum_extension", Fields(), true, InstallDirectory());
	ASSERT_EQ(path, expected_path);
	ExtensionInstallInfo record;
	record.mode = ExtensionInstallMode::CUSTOM_PATH;
	record.full_path = "/somewhere/sample_ext.vellum_extension";
	record.version = "v0.0.2";
	auto bytes = serialization_test::ToBytes(record);
	WriteFile(path + ".info", std::string(bytes.begin(), bytes.end()));
	EXPECT_EQ(LoadError(*db, "sample_ext"),
	          std::make_pair(ExceptionType::IO, "Metadata mismatch detected when loading extension '" + path +
	                                                "'\nPlease try reinstalling the extension using `FORCE INSTALL "
	                                                "'sample_ext'`"));
	EXPECT_FALSE(db->ExtensionIsLoaded("sample_ext"));

	record.version = "v0.0.1";
	bytes = serialization_test::ToBytes(record);
	WriteFile(path + ".info", std::string(bytes.begin(), bytes.end()));
	Load(*db, "Sample_Ext");
	auto info = ExtensionManager::Get(*db->instance).GetExtensionInfo("sample_ext");
	ASSERT_TRUE(info && info->install_record);
	EXPECT_EQ(info->install_record->mode, ExtensionInstallMode::CUSTOM_PATH);
	EXPECT_EQ(info->install_record->full_path, "/somewhere/sample_ext.vellum_extension");
	EXPECT_TRUE(SampleFunction(*db));

	// without a side file the footer's version is taken
	auto other = Open();
	std::remove((path + ".info").c_str());
	Load(*other, "sample_ext");
	info = ExtensionManager::Get(*other->instance).GetExtensionInfo("sample_ext");
	ASSERT_TRUE(info && info->install_record);
	EXPECT_EQ(info->install_record->mode, ExtensionInstallMode::UNKNOWN);
	EXPECT_EQ(info->install_record->version, "v0.0.1");
}

TEST_F(ExtensionLoad, EntryPointFailuresLeaveTheExtensionNotLoaded) {
	auto db = Open();
	auto throwing = Package(VELLUM_SAMPLE_EXTENSION, "sample_throw.vellum_extension");
	EXPECT_EQ(LoadError(*db, throwing),
	          std::make_pair(ExceptionType::INVALID_INPUT,
	                         "Initialization function \"sample_throw_vellum_cpp_init\" from file \"" + throwing +
	                             "\" threw an exception: \"the sample refuses to load\""));
	auto missing = Package(VELLUM_SAMPLE_EXTENSION, "sample_none.vellum_extension");
	EXPECT_EQ(LoadError(*db, missing),
	          std::make_pair(ExceptionType::IO, "Extension '" + missing +
	                                                "' did not contain the expected entrypoint function "
	                                                "'sample_none_vellum_cpp_init'"));
	EXPECT_FALSE(db->ExtensionIsLoaded("sample_throw"));
	EXPECT_FALSE(db->ExtensionIsLoaded("sample_none"));
	EXPECT_EQ(failures, (std::vector<std::string>{"sample_throw", "sample_none"}));
}

TEST_F(ExtensionLoad, ASignedFileThatIsNoLibraryFailsInTheDynamicLoader) {
	auto db = Open();
	auto path = directory.Join("garbage.vellum_extension");
	WriteFile(path, TestSigningKey::Get().Sign(std::string(4096, 'g') + BuildFooter(Fields())));
	auto error = LoadError(*db, path);
	EXPECT_EQ(error.first, ExceptionType::IO);
	EXPECT_EQ(error.second.rfind("Extension \"" + path + "\" could not be loaded: ", 0), 0u) << error.second;
	EXPECT_FALSE(db->ExtensionIsLoaded("garbage"));
}

TEST_F(ExtensionLoad, CExtensionsReportThroughTheirAccessRecord) {
	auto db = Open();
	auto working = Package(VELLUM_SAMPLE_C_EXTENSION, "sample_c.vellum_extension", Fields("C_STRUCT"));
	Load(*db, working);
	EXPECT_TRUE(db->ExtensionIsLoaded("sample_c"));

	auto refusing = Package(VELLUM_SAMPLE_C_EXTENSION, "sample_c_error.vellum_extension", Fields("C_STRUCT"));
	EXPECT_EQ(LoadError(*db, refusing).second, "An error was thrown during initialization of the extension '" +
	                                               refusing + "': the C sample refuses to load");
	auto future = Package(VELLUM_SAMPLE_C_EXTENSION, "sample_c_future.vellum_extension", Fields("C_STRUCT"));
	EXPECT_EQ(LoadError(*db, future),
	          std::make_pair(ExceptionType::UNKNOWN_TYPE,
	                         "An error was thrown during initialization of the extension '" + future +
	                             "': Unsupported C CAPI version detected during extension initialization: v1.3.0"));
	auto no_entry = Package(VELLUM_SAMPLE_C_EXTENSION, "sample_c_none.vellum_extension", Fields("C_STRUCT"));
	auto error = LoadError(*db, no_entry);
	EXPECT_EQ(error.first, ExceptionType::IO);
	EXPECT_EQ(
	    error.second.rfind("File \"" + no_entry + "\" did not contain function \"sample_c_none_init_c_api\": ", 0), 0u)
	    << error.second;
	EXPECT_FALSE(db->ExtensionIsLoaded("sample_c_error"));
	EXPECT_FALSE(db->ExtensionIsLoaded("sample_c_future"));
}

TEST_F(ExtensionLoad, ExternalAccessOffRefusesEveryLoad) {
	auto path = Package(VELLUM_SAMPLE_EXTENSION, "sample_ext.vellum_extension");
	DBConfig config;
	config.options.load_linked_extensions = false;
	config.options.enable_external_access = false;
	Vellum db(nullptr, &config);
	EXPECT_EQ(LoadError(db, path),
	          std::make_pair(ExceptionType::PERMISSION, std::string("Loading external extensions is disabled through "
	                                                                "configuration")));
	EXPECT_FALSE(LibraryIsOpen(path));
}

TEST(ExtensionPaths, TheStoragePrefixIsTheTextBeforeAColon) {
	struct Case {
		const char *path;
		const char *prefix;
	};
	const Case cases[] = {{"sqlite:file.db", "sqlite"},
	                      {"s3://bucket/file", ""},
	                      {"C:\\data\\file.db", ""},
	                      {"my-db:file", ""},
	                      {"file.db", ""},
	                      {"ab:x", "ab"},
	                      {":memory:", ""}};
	for (auto &row : cases) {
		SCOPED_TRACE(row.path);
		EXPECT_EQ(ExtensionHelper::ExtractExtensionPrefixFromPath(row.path), row.prefix);
	}
}

} // namespace
} // namespace vellum

namespace vellum {
namespace {

TEST(ExtensionLoadPolicy, ARunningDatabaseOnlyTightensWhatMayLoad) {
	Vellum db;
	auto &config = db.instance->config;
	auto set = [&](const char *name, bool value) {
		auto option = DBConfig::GetOptionByName(name);
		ASSERT_TRUE(option) << name;
		config.SetOption(db.instance.get(), *option, Value::BOOLEAN(value));
	};
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { set("allow_unsigned_extensions", true); }),
	          "Cannot change allow_unsigned_extensions setting while database is running");
	EXPECT_FALSE(config.options.allow_unsigned_extensions);
	set("allow_unsigned_extensions", false);

	set("allow_community_extensions", false);
	EXPECT_FALSE(config.options.allow_community_extensions);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { set("allow_community_extensions", true); }),
	          "Cannot upgrade allow_community_extensions setting while database is running");
	EXPECT_FALSE(config.options.allow_community_extensions);
}

} // namespace
} // namespace vellum
