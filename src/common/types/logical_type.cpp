#include "vellum/common/types.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/enum_type_info.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

LogicalType::LogicalType() : LogicalType(LogicalTypeId::INVALID) {
}

LogicalType::LogicalType(LogicalTypeId id) : id_(id), physical_type_(PhysicalType::INVALID) {
	physical_type_ = GetInternalType();
}

LogicalType::LogicalType(LogicalTypeId id, shared_ptr<ExtraTypeInfo> type_info)
    : id_(id), physical_type_(PhysicalType::INVALID), type_info_(std::move(type_info)) {
	physical_type_ = GetInternalType();
}

LogicalType::LogicalType(const LogicalType &other) = default;

LogicalType::LogicalType(LogicalType &&other) noexcept
    : id_(other.id_), physical_type_(other.physical_type_), type_info_(std::move(other.type_info_)) {
}

LogicalType::~LogicalType() = default;

LogicalType &LogicalType::operator=(const LogicalType &other) = default;

LogicalType &LogicalType::operator=(LogicalType &&other) noexcept {
	id_ = other.id_;
	physical_type_ = other.physical_type_;
	type_info_ = std::move(other.type_info_);
	return *this;
}

namespace {

[[noreturn]] void ThrowDecimalTooWide(idx_t width) {
	throw InternalException("Decimal has a width of %d which is bigger than the maximum supported width of %d", width,
	                        idx_t(DecimalType::MaxWidth()));
}

PhysicalType DecimalPhysicalType(const ExtraTypeInfo *info) {
	if (!info || info->type != ExtraTypeInfoType::DECIMAL_TYPE_INFO) {
		// a DECIMAL without width and scale (for instance in a function signature)
		return PhysicalType::INVALID;
	}
	auto width = info->Cast<DecimalTypeInfo>().width;
	if (width <= 4) {
		return PhysicalType::INT16;
	}
	if (width <= 9) {
		return PhysicalType::INT32;
	}
	if (width <= 18) {
		return PhysicalType::INT64;
	}
	if (width <= DecimalType::MaxWidth()) {
		return PhysicalType::INT128;
	}
	ThrowDecimalTooWide(width);
}

} // namespace

PhysicalType LogicalType::GetInternalType() const {
	switch (id_) {
	case LogicalTypeId::BOOLEAN:
		return PhysicalType::BOOL;
	case LogicalTypeId::TINYINT:
		return PhysicalType::INT8;
	case LogicalTypeId::UTINYINT:
		return PhysicalType::UINT8;
	case LogicalTypeId::SMALLINT:
		return PhysicalType::INT16;
	case LogicalTypeId::USMALLINT:
		return PhysicalType::UINT16;
	case LogicalTypeId::SQLNULL:
	case LogicalTypeId::INTEGER:
	case LogicalTypeId::DATE:
		return PhysicalType::INT32;
	case LogicalTypeId::UINTEGER:
		return PhysicalType::UINT32;
	case LogicalTypeId::BIGINT:
	case LogicalTypeId::TIME:
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_NS:
	case LogicalTypeId::TIMESTAMP_TZ:
	case LogicalTypeId::TIME_TZ:
	case LogicalTypeId::TIME_NS:
		return PhysicalType::INT64;
	case LogicalTypeId::UBIGINT:
	case LogicalTypeId::POINTER:
		return PhysicalType::UINT64;
	case LogicalTypeId::HUGEINT:
	case LogicalTypeId::UUID:
		return PhysicalType::INT128;
	case LogicalTypeId::UHUGEINT:
		return PhysicalType::UINT128;
	case LogicalTypeId::FLOAT:
		return PhysicalType::FLOAT;
	case LogicalTypeId::DOUBLE:
		return PhysicalType::DOUBLE;
	case LogicalTypeId::INTERVAL:
		return PhysicalType::INTERVAL;
	case LogicalTypeId::CHAR:
	case LogicalTypeId::VARCHAR:
	case LogicalTypeId::BLOB:
	case LogicalTypeId::BIT:
	case LogicalTypeId::BIGNUM:
	case LogicalTypeId::AGGREGATE_STATE:
		return PhysicalType::VARCHAR;
	case LogicalTypeId::VALIDITY:
		return PhysicalType::BIT;
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::UNION:
	case LogicalTypeId::VARIANT:
		return PhysicalType::STRUCT;
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
		return PhysicalType::LIST;
	case LogicalTypeId::ARRAY:
		return PhysicalType::ARRAY;
	case LogicalTypeId::USER:
		return PhysicalType::UNKNOWN;
	case LogicalTypeId::INVALID:
	case LogicalTypeId::UNKNOWN:
	case LogicalTypeId::ANY:
	case LogicalTypeId::TEMPLATE:
	case LogicalTypeId::STRING_LITERAL:
	case LogicalTypeId::INTEGER_LITERAL:
	case LogicalTypeId::TABLE:
	case LogicalTypeId::LAMBDA:
		return PhysicalType::INVALID;
	case LogicalTypeId::DECIMAL:
		return DecimalPhysicalType(type_info_.get());
	case LogicalTypeId::ENUM:
		if (!type_info_ || type_info_->type != ExtraTypeInfoType::ENUM_TYPE_INFO) {
			return PhysicalType::INVALID;
		}
		return EnumType::GetPhysicalType(*this);
	}
	// an unassigned id has no text of its own, so the message names its number
	throw InternalException("Invalid LogicalType %s", std::to_string(static_cast<int>(id_)));
}

bool LogicalType::EqualTypeInfo(const LogicalType &rhs) const {
	if (type_info_.get() == rhs.type_info_.get()) {
		return true;
	}
	if (type_info_) {
		return type_info_->Equals(rhs.type_info_.get());
	}
	return rhs.type_info_->Equals(type_info_.get());
}

bool LogicalType::operator==(const LogicalType &rhs) const {
	if (id_ != rhs.id_) {
		return false;
	}
	return EqualTypeInfo(rhs);
}

hash_t LogicalType::Hash() const {
	return MixHash64(static_cast<uint8_t>(id_));
}

namespace {

//! Whether one type, apart from its children, is unable to describe actual values.
bool IsIncompleteOnItsOwn(const LogicalType &type) {
	auto info = type.AuxInfo();
	switch (type.id()) {
	case LogicalTypeId::INVALID:
	case LogicalTypeId::UNKNOWN:
	case LogicalTypeId::ANY:
	case LogicalTypeId::TEMPLATE:
		return true;
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
		return !info || info->type != ExtraTypeInfoType::LIST_TYPE_INFO;
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::UNION:
	case LogicalTypeId::VARIANT:
		return !info || info->type != ExtraTypeInfoType::STRUCT_TYPE_INFO ||
		       info->Cast<StructTypeInfo>().child_types.empty();
	case LogicalTypeId::ARRAY:
		return !info || info->type != ExtraTypeInfoType::ARRAY_TYPE_INFO;
	case LogicalTypeId::ENUM:
		return !info || info->type != ExtraTypeInfoType::ENUM_TYPE_INFO;
	case LogicalTypeId::DECIMAL: {
		if (!info || info->type != ExtraTypeInfoType::DECIMAL_TYPE_INFO) {
			return true;
		}
		auto &decimal = info->Cast<DecimalTypeInfo>();
		return decimal.width == 0 || decimal.width > DecimalType::MaxWidth() || decimal.scale > decimal.width;
	}
	default:
		return false;
	}
}

} // namespace

bool LogicalType::IsComplete() const {
	return !TypeVisitor::Contains(*this, IsIncompleteOnItsOwn);
}

bool LogicalType::IsTemplated() const {
	return TypeVisitor::Contains(*this, LogicalTypeId::TEMPLATE);
}

bool LogicalType::SupportsRegularUpdate() const {
	switch (id_) {
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
	case LogicalTypeId::UNION:
	case LogicalTypeId::ARRAY:
		return false;
	case LogicalTypeId::STRUCT:
		// a STRUCT without information (as in the fixed type lists) has no children to object
		if (!type_info_) {
			return true;
		}
		for (auto &child : StructType::GetChildTypes(*this)) {
			if (!child.second.SupportsRegularUpdate()) {
				return false;
			}
		}
		return true;
	default:
		return true;
	}
}

bool LogicalType::IsJSONType() const {
	return id_ == LogicalTypeId::VARCHAR && type_info_ && type_info_->alias == "JSON";
}

bool LogicalType::HasAlias() const {
	if (id_ == LogicalTypeId::USER) {
		return !UserType::GetTypeName(*this).empty();
	}
	return type_info_ && !type_info_->alias.empty();
}

string LogicalType::GetAlias() const {
	if (id_ == LogicalTypeId::USER) {
		return UserType::GetTypeName(*this);
	}
	if (type_info_) {
		return type_info_->alias;
	}
	return string();
}

void LogicalType::SetAlias(string alias) {
	if (type_info_) {
		type_info_->alias = std::move(alias);
	} else {
		type_info_ = make_shared_ptr<ExtraTypeInfo>(ExtraTypeInfoType::GENERIC_TYPE_INFO, std::move(alias));
	}
}

bool LogicalType::HasExtensionInfo() const {
	return type_info_ && type_info_->extension_info;
}

optional_ptr<ExtensionTypeInfo> LogicalType::GetExtensionInfo() {
	if (!type_info_) {
		return nullptr;
	}
	return type_info_->extension_info.get();
}

optional_ptr<const ExtensionTypeInfo> LogicalType::GetExtensionInfo() const {
	if (!type_info_) {
		return nullptr;
	}
	return type_info_->extension_info.get();
}

void LogicalType::SetExtensionInfo(unique_ptr<ExtensionTypeInfo> info) {
	if (!type_info_) {
		type_info_ = make_shared_ptr<ExtraTypeInfo>(ExtraTypeInfoType::GENERIC_TYPE_INFO);
	}
	type_info_->extension_info = std::move(info);
}

LogicalType LogicalType::JSON() {
	LogicalType json_type(LogicalTypeId::VARCHAR);
	json_type.SetAlias("JSON");
	return json_type;
}

const vector<LogicalType> LogicalType::Numeric() {
	return {LogicalType::TINYINT,  LogicalType::SMALLINT,  LogicalType::INTEGER,     LogicalType::BIGINT,
	        LogicalType::HUGEINT,  LogicalType::FLOAT,     LogicalType::DOUBLE,      LogicalTypeId::DECIMAL,
	        LogicalType::UTINYINT, LogicalType::USMALLINT, LogicalType::UINTEGER,    LogicalType::UBIGINT,
	        LogicalType::UHUGEINT};
}

const vector<LogicalType> LogicalType::Integral() {
	return {LogicalType::TINYINT,  LogicalType::SMALLINT,  LogicalType::INTEGER,  LogicalType::BIGINT,
	        LogicalType::HUGEINT,  LogicalType::UTINYINT,  LogicalType::USMALLINT, LogicalType::UINTEGER,
	        LogicalType::UBIGINT, LogicalType::UHUGEINT};
}

const vector<LogicalType> LogicalType::Real() {
	return {LogicalType::FLOAT, LogicalType::DOUBLE};
}

const vector<LogicalType> LogicalType::AllTypes() {
	return {LogicalType::BOOLEAN,   LogicalType::TINYINT,        LogicalType::SMALLINT, LogicalType::INTEGER,
	        LogicalType::BIGINT,    LogicalType::DATE,           LogicalType::TIMESTAMP, LogicalType::DOUBLE,
	        LogicalType::FLOAT,     LogicalType::VARCHAR,        LogicalType::BLOB,     LogicalType::BIT,
	        LogicalType::BIGNUM,    LogicalType::INTERVAL,       LogicalType::HUGEINT,  LogicalTypeId::DECIMAL,
	        LogicalType::UTINYINT,  LogicalType::USMALLINT,      LogicalType::UINTEGER, LogicalType::UBIGINT,
	        LogicalType::UHUGEINT,  LogicalType::TIME,           LogicalTypeId::LIST,   LogicalTypeId::STRUCT,
	        LogicalType::TIME_TZ,   LogicalType::TIMESTAMP_TZ,   LogicalTypeId::MAP,    LogicalTypeId::UNION,
	        LogicalType::UUID,      LogicalTypeId::ARRAY};
}

LogicalType LogicalType::NormalizeType(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::STRING_LITERAL:
		return LogicalType::VARCHAR;
	case LogicalTypeId::INTEGER_LITERAL:
		return IntegerLiteral::GetType(type);
	case LogicalTypeId::UNKNOWN:
		throw ParameterNotResolvedException();
	default:
		return type;
	}
}

LogicalType LogicalType::Copy() const {
	LogicalType copy = *this;
	if (type_info_ && type_info_->type != ExtraTypeInfoType::ENUM_TYPE_INFO) {
		copy.type_info_ = type_info_->Copy();
	}
	return copy;
}

LogicalType LogicalType::DeepCopy() const {
	LogicalType copy = *this;
	if (type_info_ && type_info_->type != ExtraTypeInfoType::ENUM_TYPE_INFO) {
		copy.type_info_ = type_info_->DeepCopy();
	}
	return copy;
}

void LogicalType::Verify() const {
}

} // namespace vellum
