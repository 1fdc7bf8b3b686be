#include "vellum/parser/parsed_data/create_secret_info.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

CreateSecretInfo::CreateSecretInfo(OnCreateConflict on_conflict_p, SecretPersistType persist_type_p)
    : CreateInfo(CatalogType::SECRET_ENTRY), on_conflict(on_conflict_p), persist_type(persist_type_p) {}

CreateSecretInfo::~CreateSecretInfo() = default;

unique_ptr<CreateInfo> CreateSecretInfo::Copy() const {
	auto result = make_uniq<CreateSecretInfo>(on_conflict, persist_type);
	result->storage_type = storage_type;
	result->name = name;
	if (type) {
		result->type = type->Copy();
	}
	if (provider) {
		result->provider = provider->Copy();
	}
	if (scope) {
		result->scope = scope->Copy();
	}
	for (auto &option : options) {
		result->options[option.first] = option.second->Copy();
	}
	return std::move(result);
}

} // namespace vellum
