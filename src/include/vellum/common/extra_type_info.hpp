#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <string>
#include <unordered_map>

namespace vellum {

//! The class of an extra type information object. The numbers are persisted.
enum class ExtraTypeInfoType : uint8_t {
	INVALID_TYPE_INFO = 0,
	GENERIC_TYPE_INFO = 1,
	DECIMAL_TYPE_INFO = 2,
	STRING_TYPE_INFO = 3,
	LIST_TYPE_INFO = 4,
	STRUCT_TYPE_INFO = 5,
	ENUM_TYPE_INFO = 6,
	USER_TYPE_INFO = 7,
	AGGREGATE_STATE_TYPE_INFO = 8,
	ARRAY_TYPE_INFO = 9,
	ANY_TYPE_INFO = 10,
	INTEGER_LITERAL_TYPE_INFO = 11,
	TEMPLATE_TYPE_INFO = 12
};

//! One type modifier that an extension attached to a type, such as the 4326 of
//! GEOMETRY(4326). Rendered as its label when it has one, else as its value.
struct LogicalTypeModifier {
	explicit LogicalTypeModifier(Value value_p, string label_p = string())
	    : value(std::move(value_p)), label(std::move(label_p)) {
	}

	Value value;
	string label;
};

//! What an extension attaches to a type: modifiers in order and named properties.
struct ExtensionTypeInfo {
	vector<LogicalTypeModifier> modifiers;
	std::unordered_map<string, Value> properties;

	//! Missing extension information on either side never makes two types unequal; of two
	//! present ones, only the common prefix of the modifiers and the properties present on
	//! both sides are compared (labels are not).
	static bool Equals(optional_ptr<const ExtensionTypeInfo> lhs, optional_ptr<const ExtensionTypeInfo> rhs);
};

//! The parameters of a type, shared by every copy of the type through `shared_ptr`.
//!
//! The base holds what any type may carry: its kind, an alias and extension information.
//! One subclass per parameterised kind adds the parameters. Apart from `alias` and
//! `extension_info` nothing changes after construction, so the objects are read from any
//! thread without locks.
struct ExtraTypeInfo {
	explicit ExtraTypeInfo(ExtraTypeInfoType type);
	ExtraTypeInfo(ExtraTypeInfoType type, string alias);
	//! Copies kind and alias, and makes a private copy of the extension information.
	ExtraTypeInfo(const ExtraTypeInfo &other);
	//! Copies kind and alias; replaces the extension information only when `other` has one.
	ExtraTypeInfo &operator=(const ExtraTypeInfo &other);
	virtual ~ExtraTypeInfo();

	ExtraTypeInfoType type;
	string alias;
	unique_ptr<ExtensionTypeInfo> extension_info;

	virtual void Serialize(Serializer &serializer) const;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);

	//! A new object of the same class, equal in every field.
	virtual shared_ptr<ExtraTypeInfo> Copy() const;
	//! Like Copy, but child types are deep-copied too (list, struct, array, any).
	virtual shared_ptr<ExtraTypeInfo> DeepCopy() const;

	//! Equality with `other`, which may be null (a type without information).
	bool Equals(ExtraTypeInfo *other) const;

	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			ThrowKindMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			ThrowKindMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

protected:
	//! The class's own fields; `other` is known to be of the same kind.
	virtual bool EqualsInternal(ExtraTypeInfo *other) const;

private:
	[[noreturn]] void ThrowKindMismatch() const;
};

struct DecimalTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::DECIMAL_TYPE_INFO;

	DecimalTypeInfo();
	DecimalTypeInfo(uint8_t width, uint8_t scale);

	uint8_t width;
	uint8_t scale;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

//! A VARCHAR with a collation. The collation does not take part in equality.
struct StringTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::STRING_TYPE_INFO;

	StringTypeInfo();
	explicit StringTypeInfo(string collation);

	string collation;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;
};

//! The child of a LIST, or the key-value STRUCT of a MAP.
struct ListTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::LIST_TYPE_INFO;

	ListTypeInfo();
	explicit ListTypeInfo(LogicalType child_type);

	LogicalType child_type;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;
	shared_ptr<ExtraTypeInfo> DeepCopy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

//! The children of a STRUCT, UNION (tag first) or VARIANT, in order.
struct StructTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::STRUCT_TYPE_INFO;

	StructTypeInfo();
	explicit StructTypeInfo(child_list_t<LogicalType> child_types);

	child_list_t<LogicalType> child_types;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;
	shared_ptr<ExtraTypeInfo> DeepCopy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

//! A reference to a user-defined type by name. Only the name takes part in equality.
struct UserTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::USER_TYPE_INFO;

	UserTypeInfo();
	explicit UserTypeInfo(string name);
	UserTypeInfo(string name, vector<Value> modifiers);
	UserTypeInfo(string catalog, string schema, string name, vector<Value> modifiers);

	string catalog;
	string schema;
	string user_type_name;
	vector<Value> user_type_modifiers;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

struct AggregateStateTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::AGGREGATE_STATE_TYPE_INFO;

	AggregateStateTypeInfo();
	explicit AggregateStateTypeInfo(aggregate_state_t state_type);

	aggregate_state_t state_type;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

//! The child and fixed size of an ARRAY; size 0 means any size.
struct ArrayTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::ARRAY_TYPE_INFO;

	ArrayTypeInfo(LogicalType child_type, uint32_t size);

	LogicalType child_type;
	uint32_t size;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;
	shared_ptr<ExtraTypeInfo> DeepCopy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

//! An ANY parameter that prefers one target type at a given implicit-cast cost.
struct AnyTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::ANY_TYPE_INFO;

	AnyTypeInfo();
	AnyTypeInfo(LogicalType target_type, idx_t cast_score);

	LogicalType target_type;
	idx_t cast_score;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;
	shared_ptr<ExtraTypeInfo> DeepCopy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

//! The value of an integer constant whose type is not committed yet.
struct IntegerLiteralTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::INTEGER_LITERAL_TYPE_INFO;

	IntegerLiteralTypeInfo();
	explicit IntegerLiteralTypeInfo(Value constant_value);

	Value constant_value;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

//! The name of a type variable of a generic function signature.
struct TemplateTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::TEMPLATE_TYPE_INFO;

	TemplateTypeInfo();
	explicit TemplateTypeInfo(string name);

	string name;

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	shared_ptr<ExtraTypeInfo> Copy() const override;

protected:
	bool EqualsInternal(ExtraTypeInfo *other) const override;
};

} // namespace vellum
