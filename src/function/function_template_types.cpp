// Template types of overloads: inferring them from the argument types, substituting them into
// the overload, and checking that none is left.

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_binder.hpp"

#include <algorithm>
#include <functional>

namespace vellum {

namespace {

//! Per template name: the type first inferred, then for every promotion the argument type that
//! caused it and the promoted type. The bound type is always the last element.
using template_bindings_t = case_insensitive_map_t<vector<LogicalType>>;

//! Calls `callback` on every TEMPLATE type in `type`, the type itself included, at any depth.
void ForEachTemplate(const LogicalType &type, const std::function<void(const LogicalType &)> &callback) {
	switch (type.id()) {
	case LogicalTypeId::TEMPLATE:
		callback(type);
		return;
	case LogicalTypeId::STRUCT:
		if (type.AuxInfo()) {
			for (auto &child : StructType::GetChildTypes(type)) {
				ForEachTemplate(child.second, callback);
			}
		}
		return;
	case LogicalTypeId::LIST:
		if (type.AuxInfo()) {
			ForEachTemplate(ListType::GetChildType(type), callback);
		}
		return;
	case LogicalTypeId::MAP:
		if (type.AuxInfo()) {
			ForEachTemplate(MapType::KeyType(type), callback);
			ForEachTemplate(MapType::ValueType(type), callback);
		}
		return;
	case LogicalTypeId::UNION:
		if (type.AuxInfo()) {
			for (idx_t i = 0; i < UnionType::GetMemberCount(type); i++) {
				ForEachTemplate(UnionType::GetMemberType(type, i), callback);
			}
		}
		return;
	case LogicalTypeId::ARRAY:
		if (type.AuxInfo()) {
			ForEachTemplate(ArrayType::GetChildType(type), callback);
		}
		return;
	default:
		return;
	}
}

[[noreturn]] void ThrowTemplateConflict(const std::string &name, const vector<LogicalType> &binding,
                                        const LogicalType &argument_type, const BaseScalarFunction &function,
                                        const Expression &argument) {
	auto message = StringUtil::Format("Cannot deduce template type '%s' in function: '%s'\nType '%s' was inferred to "
	                                  "be:\n",
	                                  name, function.ToString(), name);
	for (idx_t position = 0; position < binding.size(); position += 2) {
		if (position == 0) {
			message += StringUtil::Format(" - '%s', from first occurrence\n", binding[position].ToString());
		} else {
			message += StringUtil::Format(" - '%s', by promoting '%s' + '%s'\n", binding[position].ToString(),
			                              binding[position - 2].ToString(), binding[position - 1].ToString());
		}
	}
	message += StringUtil::Format(" - '%s', which is incompatible with previously inferred type!",
	                              argument_type.ToString());
	throw BinderException(message, Exception::InitializeExtraInfo(argument.query_location));
}

//! Binds the template types of `parameter` from `argument`, recursing into nested types.
void InferTemplateType(ClientContext &context, const LogicalType &parameter, const LogicalType &argument,
                       template_bindings_t &bindings, const Expression &expression,
                       const BaseScalarFunction &function) {
	if (argument.id() == LogicalTypeId::SQLNULL || argument.id() == LogicalTypeId::UNKNOWN) {
		// a NULL or a parameter of unknown type fits any type: it settles only templates that
		// nothing else has settled, so that later arguments can still promote them
		ForEachTemplate(parameter, [&](const LogicalType &template_type) {
			auto &name = TemplateType::GetName(template_type);
			if (bindings.find(name) == bindings.end()) {
				bindings[name].push_back(argument);
			}
		});
		return;
	}
	if (parameter.id() != LogicalTypeId::TEMPLATE) {
		if (!parameter.IsNested() || !argument.IsNested() || !parameter.AuxInfo() || !argument.AuxInfo()) {
			return;
		}
		switch (parameter.id()) {
		case LogicalTypeId::STRUCT: {
			if (argument.id() != LogicalTypeId::STRUCT || !StructType::IsUnnamed(parameter)) {
				throw NotImplementedException("Named structs cannot infer templated child types yet!");
			}
			auto &parameter_children = StructType::GetChildTypes(parameter);
			auto &argument_children = StructType::GetChildTypes(argument);
			auto count = std::min(parameter_children.size(), argument_children.size());
			for (idx_t i = 0; i < count; i++) {
				InferTemplateType(context, parameter_children[i].second, argument_children[i].second, bindings,
				                  expression, function);
			}
			return;
		}
		case LogicalTypeId::LIST:
		case LogicalTypeId::ARRAY: {
			if (argument.id() != LogicalTypeId::LIST && argument.id() != LogicalTypeId::ARRAY) {
				return;
			}
			auto &parameter_element = parameter.id() == LogicalTypeId::LIST ? ListType::GetChildType(parameter)
			                                                                 : ArrayType::GetChildType(parameter);
			auto &argument_element = argument.id() == LogicalTypeId::LIST ? ListType::GetChildType(argument)
			                                                               : ArrayType::GetChildType(argument);
			InferTemplateType(context, parameter_element, argument_element, bindings, expression, function);
			return;
		}
		case LogicalTypeId::MAP:
			if (argument.id() != LogicalTypeId::MAP) {
				return;
			}
			InferTemplateType(context, MapType::KeyType(parameter), MapType::KeyType(argument), bindings, expression,
			                  function);
			InferTemplateType(context, MapType::ValueType(parameter), MapType::ValueType(argument), bindings,
			                  expression, function);
			return;
		case LogicalTypeId::UNION:
			throw NotImplementedException("Union types cannot infer templated member types yet!");
		default:
			return;
		}
	}
	auto &name = TemplateType::GetName(parameter);
	auto entry = bindings.find(name);
	if (entry == bindings.end()) {
		bindings[name].push_back(argument);
		return;
	}
	auto &binding = entry->second;
	auto current = binding.back();
	if (current == argument) {
		return;
	}
	LogicalType promoted;
	if (!LogicalType::TryGetMaxLogicalType(context, current, argument, promoted)) {
		ThrowTemplateConflict(name, binding, argument, function, expression);
	}
	if (promoted != current) {
		binding.push_back(argument);
		binding.push_back(promoted);
	}
}

//! The type with every bound template replaced by its (normalised) binding; a template without
//! binding stays.
LogicalType SubstituteTemplates(const LogicalType &type, const template_bindings_t &bindings) {
	switch (type.id()) {
	case LogicalTypeId::TEMPLATE: {
		auto entry = bindings.find(TemplateType::GetName(type));
		if (entry == bindings.end()) {
			return type;
		}
		return LogicalType::NormalizeType(entry->second.back());
	}
	case LogicalTypeId::STRUCT: {
		child_list_t<LogicalType> children;
		for (auto &child : StructType::GetChildTypes(type)) {
			children.emplace_back(child.first, SubstituteTemplates(child.second, bindings));
		}
		return LogicalType::STRUCT(std::move(children));
	}
	case LogicalTypeId::LIST:
		return LogicalType::LIST(SubstituteTemplates(ListType::GetChildType(type), bindings));
	case LogicalTypeId::MAP:
		return LogicalType::MAP(SubstituteTemplates(MapType::KeyType(type), bindings),
		                        SubstituteTemplates(MapType::ValueType(type), bindings));
	case LogicalTypeId::UNION: {
		child_list_t<LogicalType> members;
		for (idx_t i = 0; i < UnionType::GetMemberCount(type); i++) {
			members.emplace_back(UnionType::GetMemberName(type, i),
			                     SubstituteTemplates(UnionType::GetMemberType(type, i), bindings));
		}
		return LogicalType::UNION(std::move(members));
	}
	case LogicalTypeId::ARRAY: {
		auto size = ArrayType::IsAnySize(type) ? optional_idx() : optional_idx(ArrayType::GetSize(type));
		return LogicalType::ARRAY(SubstituteTemplates(ArrayType::GetChildType(type), bindings), size);
	}
	default:
		return type;
	}
}

//! The first TEMPLATE type in `type`, depth first; null when there is none.
const LogicalType *FindTemplate(const LogicalType &type) {
	const LogicalType *result = nullptr;
	ForEachTemplate(type, [&](const LogicalType &template_type) {
		if (!result) {
			result = &template_type;
		}
	});
	return result;
}

} // namespace

void FunctionBinder::ResolveTemplateTypes(BaseScalarFunction &bound_function,
                                          const vector<unique_ptr<Expression>> &arguments) {
	template_bindings_t bindings;
	vector<LogicalType *> to_substitute;
	auto fixed_count = std::min<idx_t>(bound_function.arguments.size(), arguments.size());
	for (idx_t i = 0; i < fixed_count; i++) {
		auto &parameter = bound_function.arguments[i];
		if (!parameter.IsTemplated()) {
			continue;
		}
		auto argument_type = ExpressionBinder::GetExpressionReturnType(*arguments[i]);
		InferTemplateType(context, parameter, argument_type, bindings, *arguments[i], bound_function);
		to_substitute.push_back(&parameter);
	}
	if (bound_function.varargs.IsTemplated()) {
		for (idx_t i = bound_function.arguments.size(); i < arguments.size(); i++) {
			auto argument_type = ExpressionBinder::GetExpressionReturnType(*arguments[i]);
			InferTemplateType(context, bound_function.varargs, argument_type, bindings, *arguments[i],
			                  bound_function);
		}
		to_substitute.push_back(&bound_function.varargs);
	}
	if (bound_function.return_type.IsTemplated()) {
		to_substitute.push_back(&bound_function.return_type);
	}
	for (auto type : to_substitute) {
		*type = SubstituteTemplates(*type, bindings);
	}
}

void FunctionBinder::CheckTemplateTypesResolved(const BaseScalarFunction &bound_function) {
	auto check = [&](const LogicalType &type) {
		auto template_type = FindTemplate(type);
		if (template_type) {
			throw BinderException("Function '%s' has a template parameter type '%s' that could not be resolved to a "
			                      "concrete type",
			                      bound_function.name, TemplateType::GetName(*template_type));
		}
	};
	for (auto &parameter : bound_function.arguments) {
		check(parameter);
	}
	check(bound_function.varargs);
	check(bound_function.return_type);
}

} // namespace vellum
