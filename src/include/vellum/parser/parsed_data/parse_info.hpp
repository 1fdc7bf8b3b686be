#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/helper.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Serializer;

//! The kind of a parse-information record. Persisted by value.
enum class ParseInfoType : uint8_t {
	ALTER_INFO = 0,
	ATTACH_INFO = 1,
	COPY_INFO = 2,
	CREATE_INFO = 3,
	CREATE_SECRET_INFO = 4,
	DETACH_INFO = 5,
	DROP_INFO = 6,
	BOUND_EXPORT_DATA = 7,
	LOAD_INFO = 8,
	PRAGMA_INFO = 9,
	SHOW_SELECT_INFO = 10,
	TRANSACTION_INFO = 11,
	VACUUM_INFO = 12,
	COMMENT_ON_INFO = 13,
	COMMENT_ON_COLUMN_INFO = 14,
	COPY_DATABASE_INFO = 15,
	UPDATE_EXTENSIONS_INFO = 16
};

template <>
const char *EnumUtil::ToChars<ParseInfoType>(ParseInfoType value);
template <>
ParseInfoType EnumUtil::FromString<ParseInfoType>(const char *value);

//! The base of the records that carry the details of statements that are not
//! queries (create, alter, drop, ...). Plain data owned by one statement.
struct ParseInfo {
	explicit ParseInfo(ParseInfoType info_type) : info_type(info_type) {}
	virtual ~ParseInfo() = default;

	ParseInfoType info_type;

public:
	//! Writes "info_type"; each record kind writes its own properties after it.
	virtual void Serialize(Serializer &serializer) const;

	//! The SQL text of a possibly qualified name: catalog and schema are
	//! written when given (a schema alone unless it is exactly "main"), every
	//! part quoted where needed.
	static std::string QualifierToString(const std::string &catalog, const std::string &schema,
	                                     const std::string &name);
	//! The SQL keyword of an object kind as written after DROP, ALTER and
	//! COMMENT ON ("TABLE", "MACRO TABLE", ...). InternalException for a kind
	//! that has none.
	static std::string TypeToString(CatalogType type);

	template <class TARGET>
	TARGET &Cast() {
		D_ASSERT(dynamic_cast<TARGET *>(this));
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		D_ASSERT(dynamic_cast<const TARGET *>(this));
		return static_cast<const TARGET &>(*this);
	}
};

} // namespace vellum
