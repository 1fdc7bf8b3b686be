#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>
#include <type_traits>
#include <utility>

namespace vellum {

using std::string;

class ClientContext;
class Deserializer;
class Serializer;
class Value;
class Vector;
struct ExtensionTypeInfo;
struct ExtraTypeInfo;
struct hugeint_t;
struct interval_t;
struct string_t;
struct uhugeint_t;

//! A list of named children: the members of a STRUCT or UNION, the columns of a table.
template <class T>
using child_list_t = vector<std::pair<std::string, T>>;

//! How values of a type are laid out in vectors and storage. The numbers are persisted.
enum class PhysicalType : uint8_t {
	BOOL = 1,
	UINT8 = 2,
	INT8 = 3,
	UINT16 = 4,
	INT16 = 5,
	UINT32 = 6,
	INT32 = 7,
	UINT64 = 8,
	INT64 = 9,
	FLOAT = 11,
	DOUBLE = 12,
	INTERVAL = 21,
	LIST = 23,
	STRUCT = 24,
	ARRAY = 29,
	VARCHAR = 200,
	UINT128 = 203,
	INT128 = 204,
	UNKNOWN = 205,
	BIT = 206,
	INVALID = 255
};

//! Which SQL type a value has. The numbers are written into database files and must never
//! change; gaps are unassigned.
enum class LogicalTypeId : uint8_t {
	INVALID = 0,
	SQLNULL = 1,
	UNKNOWN = 2,
	ANY = 3,
	USER = 4,
	TEMPLATE = 5,
	BOOLEAN = 10,
	TINYINT = 11,
	SMALLINT = 12,
	INTEGER = 13,
	BIGINT = 14,
	DATE = 15,
	TIME = 16,
	TIMESTAMP_S = 17,
	TIMESTAMP_MS = 18,
	TIMESTAMP = 19,
	TIMESTAMP_NS = 20,
	DECIMAL = 21,
	FLOAT = 22,
	DOUBLE = 23,
	CHAR = 24,
	VARCHAR = 25,
	BLOB = 26,
	INTERVAL = 27,
	UTINYINT = 28,
	USMALLINT = 29,
	UINTEGER = 30,
	UBIGINT = 31,
	TIMESTAMP_TZ = 32,
	TIME_TZ = 34,
	TIME_NS = 35,
	BIT = 36,
	STRING_LITERAL = 37,
	INTEGER_LITERAL = 38,
	BIGNUM = 39,
	UHUGEINT = 49,
	HUGEINT = 50,
	POINTER = 51,
	VALIDITY = 53,
	UUID = 54,
	STRUCT = 100,
	LIST = 101,
	MAP = 102,
	TABLE = 103,
	ENUM = 104,
	AGGREGATE_STATE = 105,
	LAMBDA = 106,
	UNION = 107,
	ARRAY = 108,
	VARIANT = 109
};

struct aggregate_state_t;

//! One bit per type id, for the id sets below; every id in them is below 64.
constexpr uint64_t LogicalTypeIdBit(LogicalTypeId id) {
	return uint64_t(1) << uint8_t(id);
}

//! Sets of type ids for the predicates of `LogicalType`, so that a predicate is a range
//! check and a mask test.
struct LogicalTypeIdSet {
	static constexpr bool Contains(uint64_t set, LogicalTypeId id) {
		return uint8_t(id) < 64 && ((set >> uint8_t(id)) & 1) != 0;
	}
	static constexpr uint64_t SIGNED =
	    LogicalTypeIdBit(LogicalTypeId::TINYINT) | LogicalTypeIdBit(LogicalTypeId::SMALLINT) |
	    LogicalTypeIdBit(LogicalTypeId::INTEGER) | LogicalTypeIdBit(LogicalTypeId::BIGINT) |
	    LogicalTypeIdBit(LogicalTypeId::HUGEINT);
	static constexpr uint64_t UNSIGNED =
	    LogicalTypeIdBit(LogicalTypeId::UTINYINT) | LogicalTypeIdBit(LogicalTypeId::USMALLINT) |
	    LogicalTypeIdBit(LogicalTypeId::UINTEGER) | LogicalTypeIdBit(LogicalTypeId::UBIGINT) |
	    LogicalTypeIdBit(LogicalTypeId::UHUGEINT);
	static constexpr uint64_t INTEGRAL = SIGNED | UNSIGNED;
	static constexpr uint64_t NUMERIC = INTEGRAL | LogicalTypeIdBit(LogicalTypeId::DECIMAL) |
	                                    LogicalTypeIdBit(LogicalTypeId::FLOAT) |
	                                    LogicalTypeIdBit(LogicalTypeId::DOUBLE);
	static constexpr uint64_t TEMPORAL =
	    LogicalTypeIdBit(LogicalTypeId::DATE) | LogicalTypeIdBit(LogicalTypeId::TIME) |
	    LogicalTypeIdBit(LogicalTypeId::TIMESTAMP_S) | LogicalTypeIdBit(LogicalTypeId::TIMESTAMP_MS) |
	    LogicalTypeIdBit(LogicalTypeId::TIMESTAMP) | LogicalTypeIdBit(LogicalTypeId::TIMESTAMP_NS) |
	    LogicalTypeIdBit(LogicalTypeId::TIMESTAMP_TZ) | LogicalTypeIdBit(LogicalTypeId::TIME_TZ);
};

//! The SQL type of a value, vector, column, expression or function parameter.
//!
//! A type is its id, the physical type derived from the id and the extra information, and
//! an optional shared `ExtraTypeInfo` that holds its parameters (width and scale, children,
//! dictionary, alias, ...). Copies share the information object, so copying is one atomic
//! increment. Types may be read from any thread; `SetAlias` and `SetExtensionInfo` write
//! into the shared object and are only for types no other thread reads at the same time.
class LogicalType {
public:
	LogicalType();
	LogicalType(LogicalTypeId id); // NOLINT: the type constants convert implicitly
	LogicalType(LogicalTypeId id, shared_ptr<ExtraTypeInfo> type_info);
	LogicalType(const LogicalType &other);
	LogicalType(LogicalType &&other) noexcept;
	~LogicalType();

	LogicalType &operator=(const LogicalType &other);
	LogicalType &operator=(LogicalType &&other) noexcept;

	LogicalTypeId id() const {
		return id_;
	}
	PhysicalType InternalType() const {
		return physical_type_;
	}
	//! The extra information, null when the type has none.
	const ExtraTypeInfo *AuxInfo() const {
		return type_info_.get();
	}
	const shared_ptr<ExtraTypeInfo> &GetAuxInfoShrPtr() const {
		return type_info_;
	}

	//! Same id and equal extra information (see `ExtraTypeInfo::Equals`); the physical type
	//! follows from both and is not compared.
	bool operator==(const LogicalType &rhs) const;
	bool operator!=(const LogicalType &rhs) const {
		return !(*this == rhs);
	}
	bool EqualTypeInfo(const LogicalType &rhs) const;
	//! Hash of the id alone, so that types differing only in parameters hash equal.
	hash_t Hash() const;

	//! The physical type that the id and the extra information give.
	//! Throws InternalException for a DECIMAL wider than 38 digits or an unassigned id.
	PhysicalType GetInternalType() const;

	//! The SQL text of the type, such as DECIMAL(18,3), INTEGER[] or STRUCT(a INTEGER).
	string ToString() const;

	void Serialize(Serializer &serializer) const;
	static LogicalType Deserialize(Deserializer &deserializer);

	// Predicates on the id; none of them looks at the extra information.
	bool IsIntegral() const {
		return LogicalTypeIdSet::Contains(LogicalTypeIdSet::INTEGRAL, id_);
	}
	bool IsNumeric() const {
		return IsNumeric(id_);
	}
	static bool IsNumeric(LogicalTypeId id) {
		return LogicalTypeIdSet::Contains(LogicalTypeIdSet::NUMERIC, id);
	}
	bool IsSigned() const {
		return LogicalTypeIdSet::Contains(LogicalTypeIdSet::SIGNED, id_);
	}
	bool IsUnsigned() const {
		return LogicalTypeIdSet::Contains(LogicalTypeIdSet::UNSIGNED, id_);
	}
	bool IsFloating() const {
		return id_ == LogicalTypeId::FLOAT || id_ == LogicalTypeId::DOUBLE;
	}
	bool IsTemporal() const {
		return LogicalTypeIdSet::Contains(LogicalTypeIdSet::TEMPORAL, id_);
	}
	bool IsValid() const {
		return id_ != LogicalTypeId::INVALID && id_ != LogicalTypeId::UNKNOWN;
	}
	//! Whether values of the type are stored with children (lists, structs, arrays and the
	//! types built on them).
	bool IsNested() const {
		return physical_type_ == PhysicalType::LIST || physical_type_ == PhysicalType::STRUCT ||
		       physical_type_ == PhysicalType::ARRAY;
	}

	//! Whether the type can describe actual values: no INVALID, UNKNOWN, ANY or TEMPLATE
	//! anywhere in it, and every parameterised type has its parameters.
	bool IsComplete() const;
	//! Whether a TEMPLATE type occurs in the type or its children.
	bool IsTemplated() const;
	//! Whether values of the type can be updated in place: no LIST, MAP, UNION or ARRAY
	//! in it, directly or inside STRUCTs.
	bool SupportsRegularUpdate() const;
	//! A VARCHAR whose alias is exactly "JSON".
	bool IsJSONType() const;

	bool HasAlias() const;
	string GetAlias() const;
	//! Writes the alias into the (possibly shared) extra information; every type sharing
	//! it sees the new alias. Take a `Copy` first for a private one.
	void SetAlias(string alias);
	bool HasExtensionInfo() const;
	optional_ptr<ExtensionTypeInfo> GetExtensionInfo();
	optional_ptr<const ExtensionTypeInfo> GetExtensionInfo() const;
	//! Replaces the extension information of the (possibly shared) extra information.
	void SetExtensionInfo(unique_ptr<ExtensionTypeInfo> info);

	//! The decimal width and scale that hold every value of the type; false (and 255, 255)
	//! for non-numeric types.
	bool GetDecimalProperties(uint8_t &width, uint8_t &scale) const;

	//! A copy with its own extra information object (enum dictionaries stay shared).
	LogicalType Copy() const;
	//! A copy that shares no information object with this type, except enum dictionaries.
	LogicalType DeepCopy() const;
	void Verify() const;

	//! The committed type of a binding-time type: STRING_LITERAL becomes VARCHAR,
	//! INTEGER_LITERAL its literal's type; UNKNOWN throws ParameterNotResolvedException.
	static LogicalType NormalizeType(const LogicalType &type);

	//! The common type of two types; NotImplementedException when there is none.
	static LogicalType MaxLogicalType(ClientContext &context, const LogicalType &left, const LogicalType &right);
	//! The common type of two types; false when there is none (result is then unusable).
	static bool TryGetMaxLogicalType(ClientContext &context, const LogicalType &left, const LogicalType &right,
	                                 LogicalType &result);
	//! The common type of two types, falling back to a fixed ranking of the ids.
	static LogicalType ForceMaxLogicalType(const LogicalType &left, const LogicalType &right);

	// Type constants; a LogicalType is made from them through the constructor from an id.
	static constexpr const LogicalTypeId INVALID = LogicalTypeId::INVALID;
	static constexpr const LogicalTypeId SQLNULL = LogicalTypeId::SQLNULL;
	static constexpr const LogicalTypeId UNKNOWN = LogicalTypeId::UNKNOWN;
	static constexpr const LogicalTypeId ANY = LogicalTypeId::ANY;
	static constexpr const LogicalTypeId BOOLEAN = LogicalTypeId::BOOLEAN;
	static constexpr const LogicalTypeId TINYINT = LogicalTypeId::TINYINT;
	static constexpr const LogicalTypeId SMALLINT = LogicalTypeId::SMALLINT;
	static constexpr const LogicalTypeId INTEGER = LogicalTypeId::INTEGER;
	static constexpr const LogicalTypeId BIGINT = LogicalTypeId::BIGINT;
	static constexpr const LogicalTypeId UTINYINT = LogicalTypeId::UTINYINT;
	static constexpr const LogicalTypeId USMALLINT = LogicalTypeId::USMALLINT;
	static constexpr const LogicalTypeId UINTEGER = LogicalTypeId::UINTEGER;
	static constexpr const LogicalTypeId UBIGINT = LogicalTypeId::UBIGINT;
	static constexpr const LogicalTypeId HUGEINT = LogicalTypeId::HUGEINT;
	static constexpr const LogicalTypeId UHUGEINT = LogicalTypeId::UHUGEINT;
	static constexpr const LogicalTypeId UUID = LogicalTypeId::UUID;
	static constexpr const LogicalTypeId FLOAT = LogicalTypeId::FLOAT;
	static constexpr const LogicalTypeId DOUBLE = LogicalTypeId::DOUBLE;
	static constexpr const LogicalTypeId DATE = LogicalTypeId::DATE;
	static constexpr const LogicalTypeId TIME = LogicalTypeId::TIME;
	static constexpr const LogicalTypeId TIME_NS = LogicalTypeId::TIME_NS;
	static constexpr const LogicalTypeId TIME_TZ = LogicalTypeId::TIME_TZ;
	static constexpr const LogicalTypeId TIMESTAMP = LogicalTypeId::TIMESTAMP;
	static constexpr const LogicalTypeId TIMESTAMP_S = LogicalTypeId::TIMESTAMP_S;
	static constexpr const LogicalTypeId TIMESTAMP_MS = LogicalTypeId::TIMESTAMP_MS;
	static constexpr const LogicalTypeId TIMESTAMP_NS = LogicalTypeId::TIMESTAMP_NS;
	static constexpr const LogicalTypeId TIMESTAMP_TZ = LogicalTypeId::TIMESTAMP_TZ;
	static constexpr const LogicalTypeId INTERVAL = LogicalTypeId::INTERVAL;
	static constexpr const LogicalTypeId VARCHAR = LogicalTypeId::VARCHAR;
	static constexpr const LogicalTypeId BLOB = LogicalTypeId::BLOB;
	static constexpr const LogicalTypeId BIT = LogicalTypeId::BIT;
	static constexpr const LogicalTypeId BIGNUM = LogicalTypeId::BIGNUM;
	static constexpr const LogicalTypeId POINTER = LogicalTypeId::POINTER;
	static constexpr const LogicalTypeId TABLE = LogicalTypeId::TABLE;
	static constexpr const LogicalTypeId LAMBDA = LogicalTypeId::LAMBDA;
	//! The type of hash values.
	static constexpr const LogicalTypeId HASH = LogicalTypeId::UBIGINT;
	//! The type of row identifiers.
	static constexpr const LogicalTypeId ROW_TYPE = LogicalTypeId::BIGINT;

	// Factories of parameterised types.
	//! No range check here: a width above 38 fails when the physical type is computed.
	static LogicalType DECIMAL(uint8_t width, uint8_t scale);
	static LogicalType VARCHAR_COLLATION(string collation);
	static LogicalType LIST(const LogicalType &child);
	static LogicalType STRUCT(child_list_t<LogicalType> children);
	//! A MAP over the first two children of the given STRUCT, renamed "key" and "value".
	static LogicalType MAP(const LogicalType &child);
	static LogicalType MAP(const LogicalType &key, const LogicalType &value);
	static LogicalType UNION(child_list_t<LogicalType> members);
	static LogicalType USER(const string &user_type_name);
	static LogicalType USER(const string &user_type_name, const vector<Value> &user_type_modifiers);
	static LogicalType USER(string catalog, string schema, string name, vector<Value> user_type_modifiers);
	static LogicalType AGGREGATE_STATE(aggregate_state_t state_type);
	//! An unset size makes an array of any size (size 0).
	static LogicalType ARRAY(const LogicalType &child, optional_idx size);
	static LogicalType ANY_PARAMS(LogicalType target, idx_t cast_score);
	//! Throws InternalException for a non-integral or NULL value.
	static LogicalType INTEGER_LITERAL(const Value &constant);
	static LogicalType TEMPLATE(const string &name);
	static LogicalType VARIANT();
	//! An ENUM over the first `size` strings of a VARCHAR vector.
	static LogicalType ENUM(Vector &ordered_data, idx_t size);
	//! The same; the name is not used.
	static LogicalType ENUM(const string &enum_name, Vector &ordered_data, idx_t size);
	//! A VARCHAR with the alias "JSON".
	static LogicalType JSON();

	// Fixed type lists, without extra information.
	static const vector<LogicalType> Numeric();
	static const vector<LogicalType> Integral();
	static const vector<LogicalType> Real();
	static const vector<LogicalType> AllTypes();

private:
	LogicalTypeId id_;
	PhysicalType physical_type_;
	shared_ptr<ExtraTypeInfo> type_info_;
};

//! The description of an AGGREGATE_STATE type: which aggregate, over which arguments.
struct aggregate_state_t {
	aggregate_state_t() {
	}
	aggregate_state_t(string function_name_p, LogicalType return_type_p, vector<LogicalType> bound_argument_types_p)
	    : function_name(std::move(function_name_p)), return_type(std::move(return_type_p)),
	      bound_argument_types(std::move(bound_argument_types_p)) {
	}

	string function_name;
	LogicalType return_type;
	vector<LogicalType> bound_argument_types;
};

// Accessors of parameterised types. Each assumes the type has the kind it names; a type
// without extra information raises InternalException.

struct DecimalType {
	static uint8_t GetWidth(const LogicalType &type);
	static uint8_t GetScale(const LogicalType &type);
	static constexpr uint8_t MaxWidth() {
		return 38;
	}
};

struct StringType {
	//! The collation of a VARCHAR; empty for every other type, and never throws.
	static string GetCollation(const LogicalType &type);
};

struct ListType {
	//! The child of a LIST, or the key-value STRUCT of a MAP.
	static const LogicalType &GetChildType(const LogicalType &type);
};

struct UserType {
	static const string &GetCatalog(const LogicalType &type);
	static const string &GetSchema(const LogicalType &type);
	static const string &GetTypeName(const LogicalType &type);
	static const vector<Value> &GetTypeModifiers(const LogicalType &type);
	static vector<Value> &GetTypeModifiers(LogicalType &type);
};

struct EnumType {
	//! The position of the key in the dictionary, -1 when absent.
	static int64_t GetPos(const LogicalType &type, const string_t &key);
	//! The dictionary string at a position below the size (not checked).
	static string_t GetString(const LogicalType &type, idx_t pos);
	//! The dictionary text of an ENUM value.
	static string GetValue(const Value &value);
	static idx_t GetSize(const LogicalType &type);
	static const Vector &GetValuesInsertOrder(const LogicalType &type);
	static PhysicalType GetPhysicalType(const LogicalType &type);
};

struct StructType {
	static const child_list_t<LogicalType> &GetChildTypes(const LogicalType &type);
	static const LogicalType &GetChildType(const LogicalType &type, idx_t index);
	static const string &GetChildName(const LogicalType &type, idx_t index);
	static idx_t GetChildCount(const LogicalType &type);
	//! True when there is at least one child and the first one has an empty name.
	static bool IsUnnamed(const LogicalType &type);
	//! The first child whose name equals `name` ignoring ASCII case; InternalException when
	//! there is none.
	static idx_t GetChildIndexUnsafe(const LogicalType &type, const string &name);
};

struct MapType {
	static const LogicalType &KeyType(const LogicalType &type);
	static const LogicalType &ValueType(const LogicalType &type);
};

//! A UNION is a STRUCT whose hidden first child is the UTINYINT tag; member i is child i + 1.
struct UnionType {
	static idx_t GetMemberCount(const LogicalType &type);
	static const LogicalType &GetMemberType(const LogicalType &type, idx_t index);
	static const string &GetMemberName(const LogicalType &type, idx_t index);
	static child_list_t<LogicalType> CopyMemberTypes(const LogicalType &type);
};

struct ArrayType {
	static const LogicalType &GetChildType(const LogicalType &type);
	static idx_t GetSize(const LogicalType &type);
	//! Size 0: an array of any size, used while binding.
	static bool IsAnySize(const LogicalType &type);
	//! The type with every ARRAY, at any depth, replaced by a LIST of the same child.
	static LogicalType ConvertToList(const LogicalType &type);
};

struct AnyType {
	//! The target type, or ANY when the type has no information.
	static LogicalType GetTargetType(const LogicalType &type);
	//! The cost of an implicit cast to a parameter of this ANY type; 5 without information.
	static idx_t GetCastScore(const LogicalType &type);
};

struct IntegerLiteral {
	//! The type of the literal's value.
	static LogicalType GetType(const LogicalType &type);
	//! Whether the literal may take the target type without loss.
	static bool FitsInType(const LogicalType &type, const LogicalType &target);
};

struct TemplateType {
	static const string &GetName(const LogicalType &type);
};

struct AggregateStateType {
	//! AGGREGATE_STATE<fn(ARGS)::RETURN>, or AGGREGATE_STATE<?> without information.
	static string GetTypeName(const LogicalType &type);
	static const aggregate_state_t &GetStateType(const LogicalType &type);
};

//! Walks a type and its children: the children of a STRUCT, the child of a LIST, the key
//! and value of a MAP, the members of a UNION (not its tag) and the child of an ARRAY. A
//! nested type without extra information has no children; VARIANT is not entered.
struct TypeVisitor {
	template <class PREDICATE>
	static bool Contains(const LogicalType &type, PREDICATE &&predicate);
	static bool Contains(const LogicalType &type, LogicalTypeId id) {
		return Contains(type, [&](const LogicalType &candidate) { return candidate.id() == id; });
	}
};

template <class PREDICATE>
bool TypeVisitor::Contains(const LogicalType &type, PREDICATE &&predicate) {
	if (predicate(type)) {
		return true;
	}
	if (!type.AuxInfo()) {
		return false;
	}
	switch (type.id()) {
	case LogicalTypeId::STRUCT:
		for (auto &child : StructType::GetChildTypes(type)) {
			if (Contains(child.second, predicate)) {
				return true;
			}
		}
		return false;
	case LogicalTypeId::LIST:
		return Contains(ListType::GetChildType(type), predicate);
	case LogicalTypeId::MAP:
		return Contains(MapType::KeyType(type), predicate) || Contains(MapType::ValueType(type), predicate);
	case LogicalTypeId::UNION:
		for (idx_t member = 0; member < UnionType::GetMemberCount(type); member++) {
			if (Contains(UnionType::GetMemberType(type, member), predicate)) {
				return true;
			}
		}
		return false;
	case LogicalTypeId::ARRAY:
		return Contains(ArrayType::GetChildType(type), predicate);
	default:
		return false;
	}
}

// Physical type helpers.

//! The name of a physical type ("INT32", "VARCHAR", ...); "INVALID" for unknown codes.
string TypeIdToString(PhysicalType type);
//! The generic enumerator name of a type id ("INTEGER", "TIMESTAMP WITH TIME ZONE", ...);
//! NotImplementedException for an unassigned value.
string LogicalTypeIdToString(LogicalTypeId type);
//! Bytes of one value of the physical type; 0 for STRUCT, ARRAY and UNKNOWN, whose values
//! live in their children. InternalException for INVALID and unknown codes.
idx_t GetTypeIdSize(PhysicalType type);
//! Fixed-width types: BOOL, the integers, FLOAT, DOUBLE, INTERVAL and the 128-bit integers.
bool TypeIsConstantSize(PhysicalType type);
bool TypeIsIntegral(PhysicalType type);
bool TypeIsInteger(PhysicalType type);
bool TypeIsNumeric(PhysicalType type);

//! The physical type that stores values of the C++ type T.
template <class T>
PhysicalType GetTypeId() {
	if (std::is_same<T, bool>()) {
		return PhysicalType::BOOL;
	} else if (std::is_same<T, int8_t>()) {
		return PhysicalType::INT8;
	} else if (std::is_same<T, int16_t>()) {
		return PhysicalType::INT16;
	} else if (std::is_same<T, int32_t>()) {
		return PhysicalType::INT32;
	} else if (std::is_same<T, int64_t>()) {
		return PhysicalType::INT64;
	} else if (std::is_same<T, uint8_t>()) {
		return PhysicalType::UINT8;
	} else if (std::is_same<T, uint16_t>()) {
		return PhysicalType::UINT16;
	} else if (std::is_same<T, uint32_t>()) {
		return PhysicalType::UINT32;
	} else if (std::is_same<T, uint64_t>()) {
		return PhysicalType::UINT64;
	} else if (std::is_same<T, hugeint_t>()) {
		return PhysicalType::INT128;
	} else if (std::is_same<T, uhugeint_t>()) {
		return PhysicalType::UINT128;
	} else if (std::is_same<T, float>()) {
		return PhysicalType::FLOAT;
	} else if (std::is_same<T, double>()) {
		return PhysicalType::DOUBLE;
	} else if (std::is_same<T, string_t>()) {
		return PhysicalType::VARCHAR;
	} else if (std::is_same<T, interval_t>()) {
		return PhysicalType::INTERVAL;
	} else {
		return PhysicalType::INVALID;
	}
}

} // namespace vellum
