// The handlers of the settings whose behaviour is not built yet. Each raises
// NotImplementedException naming its setting; a setting's own file replaces its line here.

#include "vellum/common/exception.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/settings.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowSettingNotImplemented(const char *name) {
	throw NotImplementedException("The setting \"%s\" is not implemented yet", name);
}

} // namespace

#define VELLUM_PENDING_GLOBAL_SETTING(CLASS)                                                                          \
	void CLASS::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter) {             \
		ThrowSettingNotImplemented(Name);                                                                            \
	}                                                                                                                \
	void CLASS::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {                                   \
		ThrowSettingNotImplemented(Name);                                                                            \
	}                                                                                                                \
	Value CLASS::GetSetting(const ClientContext &context) {                                                          \
		ThrowSettingNotImplemented(Name);                                                                            \
	}

#define VELLUM_PENDING_LOCAL_SETTING(CLASS)                                                                           \
	void CLASS::SetLocal(ClientContext &context, const Value &parameter) {                                           \
		ThrowSettingNotImplemented(Name);                                                                            \
	}                                                                                                                \
	void CLASS::ResetLocal(ClientContext &context) {                                                                 \
		ThrowSettingNotImplemented(Name);                                                                            \
	}                                                                                                                \
	Value CLASS::GetSetting(const ClientContext &context) {                                                          \
		ThrowSettingNotImplemented(Name);                                                                            \
	}

#define VELLUM_PENDING_CALLBACK_SETTING(CLASS)                                                                        \
	void CLASS::OnSet(SettingCallbackInfo &info, Value &parameter) {                                                 \
		ThrowSettingNotImplemented(Name);                                                                            \
	}

VELLUM_PENDING_GLOBAL_SETTING(AllocatorBulkDeallocationFlushThresholdSetting)
VELLUM_PENDING_GLOBAL_SETTING(AllowPersistentSecretsSetting)
VELLUM_PENDING_GLOBAL_SETTING(AllowUnredactedSecretsSetting)
VELLUM_PENDING_GLOBAL_SETTING(AllowedDirectoriesSetting)
VELLUM_PENDING_GLOBAL_SETTING(AllowedPathsSetting)
VELLUM_PENDING_CALLBACK_SETTING(ArrowOutputVersionSetting)
VELLUM_PENDING_GLOBAL_SETTING(CheckpointThresholdSetting)
VELLUM_PENDING_LOCAL_SETTING(CustomProfilingSettingsSetting)
VELLUM_PENDING_GLOBAL_SETTING(CustomUserAgentSetting)
VELLUM_PENDING_CALLBACK_SETTING(DebugCheckpointAbortSetting)
VELLUM_PENDING_CALLBACK_SETTING(DebugVerifyVectorSetting)
VELLUM_PENDING_CALLBACK_SETTING(DebugWindowModeSetting)
VELLUM_PENDING_GLOBAL_SETTING(DefaultBlockSizeSetting)
VELLUM_PENDING_CALLBACK_SETTING(DefaultCollationSetting)
VELLUM_PENDING_CALLBACK_SETTING(DefaultNullOrderSetting)
VELLUM_PENDING_CALLBACK_SETTING(DefaultOrderSetting)
VELLUM_PENDING_GLOBAL_SETTING(DefaultSecretStorageSetting)
VELLUM_PENDING_GLOBAL_SETTING(DisableDatabaseInvalidationSetting)
VELLUM_PENDING_GLOBAL_SETTING(DisabledCompressionMethodsSetting)
VELLUM_PENDING_GLOBAL_SETTING(DisabledFilesystemsSetting)
VELLUM_PENDING_GLOBAL_SETTING(DisabledLogTypes)
VELLUM_PENDING_GLOBAL_SETTING(EnableExternalAccessSetting)
VELLUM_PENDING_GLOBAL_SETTING(EnableExternalFileCacheSetting)
VELLUM_PENDING_LOCAL_SETTING(EnableHTTPLoggingSetting)
VELLUM_PENDING_GLOBAL_SETTING(EnableHTTPMetadataCacheSetting)
VELLUM_PENDING_GLOBAL_SETTING(EnableLogging)
VELLUM_PENDING_LOCAL_SETTING(EnableProfilingSetting)
VELLUM_PENDING_LOCAL_SETTING(EnableProgressBarSetting)
VELLUM_PENDING_LOCAL_SETTING(EnableProgressBarPrintSetting)
VELLUM_PENDING_GLOBAL_SETTING(EnabledLogTypes)
VELLUM_PENDING_LOCAL_SETTING(ExplainOutputSetting)
VELLUM_PENDING_GLOBAL_SETTING(ForceBitpackingModeSetting)
VELLUM_PENDING_GLOBAL_SETTING(ForceCompressionSetting)
VELLUM_PENDING_LOCAL_SETTING(HTTPLoggingOutputSetting)
VELLUM_PENDING_GLOBAL_SETTING(HTTPProxySetting)
VELLUM_PENDING_GLOBAL_SETTING(HTTPProxyPasswordSetting)
VELLUM_PENDING_GLOBAL_SETTING(HTTPProxyUsernameSetting)
VELLUM_PENDING_CALLBACK_SETTING(IndexScanPercentageSetting)
VELLUM_PENDING_LOCAL_SETTING(LambdaSyntaxSetting)
VELLUM_PENDING_GLOBAL_SETTING(LockConfigurationSetting)
VELLUM_PENDING_LOCAL_SETTING(LogQueryPathSetting)
VELLUM_PENDING_GLOBAL_SETTING(LoggingLevel)
VELLUM_PENDING_GLOBAL_SETTING(LoggingMode)
VELLUM_PENDING_GLOBAL_SETTING(LoggingStorage)
VELLUM_PENDING_GLOBAL_SETTING(MaxMemorySetting)
VELLUM_PENDING_GLOBAL_SETTING(MaxTempDirectorySizeSetting)
VELLUM_PENDING_CALLBACK_SETTING(OrderedAggregateThresholdSetting)
VELLUM_PENDING_GLOBAL_SETTING(PasswordSetting)
VELLUM_PENDING_CALLBACK_SETTING(PerfectHtThresholdSetting)
VELLUM_PENDING_LOCAL_SETTING(ProfilingCoverageSetting)
VELLUM_PENDING_LOCAL_SETTING(ProfilingModeSetting)
VELLUM_PENDING_LOCAL_SETTING(ProgressBarTimeSetting)
VELLUM_PENDING_LOCAL_SETTING(SchemaSetting)
VELLUM_PENDING_LOCAL_SETTING(SearchPathSetting)
VELLUM_PENDING_GLOBAL_SETTING(SecretDirectorySetting)
VELLUM_PENDING_GLOBAL_SETTING(StorageCompatibilityVersionSetting)
VELLUM_PENDING_LOCAL_SETTING(StreamingBufferSizeSetting)
VELLUM_PENDING_GLOBAL_SETTING(TempDirectorySetting)
VELLUM_PENDING_GLOBAL_SETTING(TempFileEncryptionSetting)
VELLUM_PENDING_GLOBAL_SETTING(UsernameSetting)
VELLUM_PENDING_GLOBAL_SETTING(ZstdMinStringLengthSetting)

} // namespace vellum
