#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! Where a secret is kept.
enum class SecretPersistType : uint8_t { DEFAULT = 0, TEMPORARY = 1, PERSISTENT = 2 };

//! CREATE SECRET: the named credential's type, provider, scope and options as written.
struct CreateSecretInfo : public CreateInfo {
	CreateSecretInfo(OnCreateConflict on_conflict, SecretPersistType persist_type);
	~CreateSecretInfo() override;

	//! What to do when a secret of the name exists; the base field of the same name stays
	//! ERROR_ON_CONFLICT.
	OnCreateConflict on_conflict;
	SecretPersistType persist_type;
	//! The TYPE option; may be null.
	unique_ptr<ParsedExpression> type;
	//! The name of the secret storage; empty when not given.
	std::string storage_type;
	//! The PROVIDER option; may be null.
	unique_ptr<ParsedExpression> provider;
	std::string name;
	//! The SCOPE option; may be null.
	unique_ptr<ParsedExpression> scope;
	//! Every other option.
	case_insensitive_map_t<unique_ptr<ParsedExpression>> options;

public:
	//! Only the record's own fields: the base fields keep the constructor's values.
	unique_ptr<CreateInfo> Copy() const override;
};

} // namespace vellum
