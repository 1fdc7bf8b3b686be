#include "vellum/catalog/default/default_types.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

struct BuiltinType {
	const char *name;
	LogicalTypeId id;
};

// Scanned in order: the first match wins.
const BuiltinType BUILTIN_TYPES[] = {
    {"decimal", LogicalTypeId::DECIMAL},
    {"dec", LogicalTypeId::DECIMAL},
    {"numeric", LogicalTypeId::DECIMAL},
    {"time", LogicalTypeId::TIME},
    {"time_ns", LogicalTypeId::TIME_NS},
    {"date", LogicalTypeId::DATE},
    {"timestamp", LogicalTypeId::TIMESTAMP},
    {"datetime", LogicalTypeId::TIMESTAMP},
    {"timestamp_us", LogicalTypeId::TIMESTAMP},
    {"timestamp_ms", LogicalTypeId::TIMESTAMP_MS},
    {"timestamp_ns", LogicalTypeId::TIMESTAMP_NS},
    {"timestamp_s", LogicalTypeId::TIMESTAMP_S},
    {"timestamptz", LogicalTypeId::TIMESTAMP_TZ},
    {"timetz", LogicalTypeId::TIME_TZ},
    {"interval", LogicalTypeId::INTERVAL},
    {"varchar", LogicalTypeId::VARCHAR},
    {"bpchar", LogicalTypeId::VARCHAR},
    {"string", LogicalTypeId::VARCHAR},
    {"char", LogicalTypeId::VARCHAR},
    {"nvarchar", LogicalTypeId::VARCHAR},
    {"text", LogicalTypeId::VARCHAR},
    {"blob", LogicalTypeId::BLOB},
    {"bytea", LogicalTypeId::BLOB},
    {"varbinary", LogicalTypeId::BLOB},
    {"binary", LogicalTypeId::BLOB},
    {"hugeint", LogicalTypeId::HUGEINT},
    {"int128", LogicalTypeId::HUGEINT},
    {"uhugeint", LogicalTypeId::UHUGEINT},
    {"uint128", LogicalTypeId::UHUGEINT},
    {"bigint", LogicalTypeId::BIGINT},
    {"oid", LogicalTypeId::BIGINT},
    {"long", LogicalTypeId::BIGINT},
    {"int8", LogicalTypeId::BIGINT},
    {"int64", LogicalTypeId::BIGINT},
    {"ubigint", LogicalTypeId::UBIGINT},
    {"uint64", LogicalTypeId::UBIGINT},
    {"integer", LogicalTypeId::INTEGER},
    {"int", LogicalTypeId::INTEGER},
    {"int4", LogicalTypeId::INTEGER},
    {"signed", LogicalTypeId::INTEGER},
    {"integral", LogicalTypeId::INTEGER},
    {"int32", LogicalTypeId::INTEGER},
    {"uinteger", LogicalTypeId::UINTEGER},
    {"uint32", LogicalTypeId::UINTEGER},
    {"smallint", LogicalTypeId::SMALLINT},
    {"int2", LogicalTypeId::SMALLINT},
    {"short", LogicalTypeId::SMALLINT},
    {"int16", LogicalTypeId::SMALLINT},
    {"usmallint", LogicalTypeId::USMALLINT},
    {"uint16", LogicalTypeId::USMALLINT},
    {"tinyint", LogicalTypeId::TINYINT},
    {"int1", LogicalTypeId::TINYINT},
    {"utinyint", LogicalTypeId::UTINYINT},
    {"uint8", LogicalTypeId::UTINYINT},
    {"struct", LogicalTypeId::STRUCT},
    {"row", LogicalTypeId::STRUCT},
    {"list", LogicalTypeId::LIST},
    {"map", LogicalTypeId::MAP},
    {"union", LogicalTypeId::UNION},
    {"bit", LogicalTypeId::BIT},
    {"bitstring", LogicalTypeId::BIT},
    {"variant", LogicalTypeId::VARIANT},
    {"bignum", LogicalTypeId::BIGNUM},
    {"varint", LogicalTypeId::BIGNUM},
    {"boolean", LogicalTypeId::BOOLEAN},
    {"bool", LogicalTypeId::BOOLEAN},
    {"logical", LogicalTypeId::BOOLEAN},
    {"uuid", LogicalTypeId::UUID},
    {"guid", LogicalTypeId::UUID},
    {"enum", LogicalTypeId::ENUM},
    {"null", LogicalTypeId::SQLNULL},
    {"float", LogicalTypeId::FLOAT},
    {"real", LogicalTypeId::FLOAT},
    {"float4", LogicalTypeId::FLOAT},
    {"double", LogicalTypeId::DOUBLE},
    {"float8", LogicalTypeId::DOUBLE},
};

} // namespace

LogicalTypeId DefaultTypeGenerator::GetDefaultType(const std::string &name) {
	for (auto &type : BUILTIN_TYPES) {
		if (StringUtil::CIEquals(name, type.name)) {
			return type.id;
		}
	}
	return LogicalTypeId::INVALID;
}

} // namespace vellum
