#include "vellum/common/printer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <cmath>
#include <string>

namespace vellum {

namespace {

//! The display text quoted and cast back to the type: the form of values whose text alone
//! would read back as a string. The text needs no escaping: none of these types displays a
//! quote (BLOB text writes it as \x27).
std::string CastLiteral(const Value &value) {
	return "'" + value.ToString() + "'::" + value.type().ToString();
}

std::string ChildLiterals(const vector<Value> &children) {
	std::string result;
	for (idx_t i = 0; i < children.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += children[i].ToSQLString();
	}
	return result;
}

std::string StructLiteral(const Value &value) {
	auto &children = StructValue::GetChildren(value);
	auto &type = value.type();
	if (StructType::IsUnnamed(type)) {
		return "(" + ChildLiterals(children) + ")";
	}
	std::string result = "{";
	for (idx_t i = 0; i < children.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		// field names may come from data (keys of a read JSON object): a quote in one must
		// not end the literal early
		auto &name = StructType::GetChildName(type, i);
		result += "'" + StringUtil::Replace(name, "'", "''") + "': " + children[i].ToSQLString();
	}
	return result + "}";
}

std::string DoubleLiteral(const Value &value) {
	auto number = value.GetValueUnsafe<double>();
	if (Value::DoubleIsFinite(number)) {
		// the parser reads a number with a point but no exponent as a DECIMAL:
		// an exponent keeps the literal a DOUBLE
		auto text = value.ToString();
		if (text.find_first_of("eE") == std::string::npos) {
			text += "e0";
		}
		return text;
	}
	if (std::isnan(number)) {
		return CastLiteral(value);
	}
	// out of DOUBLE's range, so the parser reads these back as the infinities
	return number < 0 ? "-1e1000" : "1e1000";
}

std::string StringLiteral(const Value &value) {
	auto text = value.ToString();
	if (text.size() == 1 && text[0] == '\0') {
		return "chr(0)";
	}
	return "'" + StringUtil::Replace(text, "'", "''") + "'";
}

} // namespace

std::string Value::ToString() const {
	if (IsNull()) {
		return "NULL";
	}
	return StringValue::Get(DefaultCastAs(LogicalType::VARCHAR));
}

std::string Value::ToSQLString() const {
	if (IsNull()) {
		return ToString();
	}
	switch (type_.id()) {
	case LogicalTypeId::DATE:
	case LogicalTypeId::TIME:
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_NS:
	case LogicalTypeId::TIMESTAMP_TZ:
	case LogicalTypeId::TIME_TZ:
	case LogicalTypeId::INTERVAL:
	case LogicalTypeId::BLOB:
	case LogicalTypeId::UUID:
		return CastLiteral(*this);
	case LogicalTypeId::FLOAT:
		return FloatIsFinite(GetValueUnsafe<float>()) ? ToString() : CastLiteral(*this);
	case LogicalTypeId::DOUBLE:
		return DoubleLiteral(*this);
	case LogicalTypeId::VARCHAR:
	case LogicalTypeId::ENUM:
		return StringLiteral(*this);
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::VARIANT:
		return StructLiteral(*this);
	case LogicalTypeId::LIST:
		return "[" + ChildLiterals(ListValue::GetChildren(*this)) + "]";
	case LogicalTypeId::ARRAY:
		return "[" + ChildLiterals(ArrayValue::GetChildren(*this)) + "]";
	case LogicalTypeId::UNION: {
		auto tag = UnionValue::GetTag(*this);
		return "union_value(" + UnionType::GetMemberName(type_, tag) + " := " +
		       UnionValue::GetValue(*this).ToSQLString() + ")";
	}
	default:
		return ToString();
	}
}

void Value::Print() const {
	Printer::Print(ToString());
}

} // namespace vellum
