// Types written in statements may name user types, possibly qualified, with modifiers, and nested
// inside lists, structs, maps, unions and arrays. Binding replaces each by the type it stands for,
// looked up through the binder's entry retriever so that every lookup reaches its callback (which
// records the dependencies of a CREATE).

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

namespace {

bool IsNestedKind(LogicalTypeId id) {
	switch (id) {
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
	case LogicalTypeId::UNION:
	case LogicalTypeId::ARRAY:
		return true;
	default:
		return false;
	}
}

bool NeedsBinding(const LogicalType &type) {
	if (type.id() == LogicalTypeId::USER) {
		return true;
	}
	if (!IsNestedKind(type.id()) || !type.AuxInfo()) {
		return false;
	}
	return TypeVisitor::Contains(type, LogicalTypeId::USER);
}

//! The type entry found by the lookup, or null; an entry whose type is INVALID counts as missing.
optional_ptr<TypeCatalogEntry> AsTypeEntry(optional_ptr<CatalogEntry> entry) {
	if (!entry) {
		return nullptr;
	}
	auto &type_entry = entry->Cast<TypeCatalogEntry>();
	if (type_entry.user_type.id() == LogicalTypeId::INVALID) {
		return nullptr;
	}
	return &type_entry;
}

} // namespace

void Binder::BindLogicalType(LogicalType &type, optional_ptr<Catalog> catalog, const std::string &schema) {
	if (!NeedsBinding(type)) {
		return;
	}
	type = BindLogicalTypeInternal(type, catalog, schema);
}

LogicalType Binder::BindLogicalTypeInternal(const LogicalType &type, optional_ptr<Catalog> catalog,
                                            const std::string &schema) {
	if (type.id() != LogicalTypeId::USER) {
		LogicalType result;
		switch (type.id()) {
		case LogicalTypeId::STRUCT: {
			child_list_t<LogicalType> children;
			for (auto &child : StructType::GetChildTypes(type)) {
				children.emplace_back(child.first, BindLogicalTypeInternal(child.second, catalog, schema));
			}
			result = LogicalType::STRUCT(std::move(children));
			break;
		}
		case LogicalTypeId::LIST:
			result = LogicalType::LIST(BindLogicalTypeInternal(ListType::GetChildType(type), catalog, schema));
			break;
		case LogicalTypeId::ARRAY:
			result = LogicalType::ARRAY(BindLogicalTypeInternal(ArrayType::GetChildType(type), catalog, schema),
			                            ArrayType::GetSize(type));
			break;
		case LogicalTypeId::MAP:
			result = LogicalType::MAP(BindLogicalTypeInternal(MapType::KeyType(type), catalog, schema),
			                          BindLogicalTypeInternal(MapType::ValueType(type), catalog, schema));
			break;
		case LogicalTypeId::UNION: {
			child_list_t<LogicalType> members;
			for (idx_t i = 0; i < UnionType::GetMemberCount(type); i++) {
				members.emplace_back(UnionType::GetMemberName(type, i),
				                     BindLogicalTypeInternal(UnionType::GetMemberType(type, i), catalog, schema));
			}
			result = LogicalType::UNION(std::move(members));
			break;
		}
		default:
			return type;
		}
		// the rebuilt type keeps what was attached to the written one
		if (type.HasAlias()) {
			result.SetAlias(type.GetAlias());
		}
		if (type.HasExtensionInfo()) {
			result.SetExtensionInfo(make_uniq<ExtensionTypeInfo>(*type.GetExtensionInfo()));
		}
		return result;
	}

	auto &type_name = UserType::GetTypeName(type);
	auto &modifiers = UserType::GetTypeModifiers(type);
	EntryLookupInfo lookup_info(CatalogType::TYPE_ENTRY, type_name);
	optional_ptr<TypeCatalogEntry> entry;
	if (catalog) {
		// the schema of the object the type belongs to comes first, then its catalog, then the
		// search path
		auto &user_schema = UserType::GetSchema(type);
		if (!user_schema.empty()) {
			entry = AsTypeEntry(entry_retriever.GetEntry(*catalog, user_schema, lookup_info, OnEntryNotFound::RETURN_NULL));
		}
		if (!entry) {
			entry = AsTypeEntry(entry_retriever.GetEntry(*catalog, schema, lookup_info, OnEntryNotFound::RETURN_NULL));
		}
		if (!entry) {
			entry = AsTypeEntry(
			    entry_retriever.GetEntry(*catalog, std::string(), lookup_info, OnEntryNotFound::RETURN_NULL));
		}
		if (!entry) {
			entry = AsTypeEntry(entry_retriever.GetEntry(std::string(), std::string(), lookup_info,
			                                             OnEntryNotFound::THROW_EXCEPTION));
		}
	} else {
		auto type_catalog = UserType::GetCatalog(type);
		auto type_schema = UserType::GetSchema(type);
		BindSchemaOrCatalog(context, type_catalog, type_schema);
		entry = AsTypeEntry(
		    entry_retriever.GetEntry(type_catalog, type_schema, lookup_info, OnEntryNotFound::THROW_EXCEPTION));
	}
	if (!entry) {
		// found, but its type is not defined (yet): the same as not found
		throw CatalogException::MissingEntry(lookup_info, std::string());
	}
	// a user type may be defined in terms of others
	auto result = entry->user_type;
	BindLogicalType(result, catalog, schema);
	if (entry->bind_function) {
		BindLogicalTypeInput input {context, result, modifiers};
		return entry->bind_function(input);
	}
	if (!modifiers.empty()) {
		throw BinderException("Type '%s' does not take any type modifiers", type_name);
	}
	return result;
}

} // namespace vellum
