#include "vellum/parser/grammar/parse_node.hpp"
#include "vellum/parser/grammar/parser_arena.hpp"

namespace vellum_grammar {

namespace {

PNListCell *NewCell(void *datum, PNListCell *next) {
	auto cell = static_cast<PNListCell *>(palloc(sizeof(PNListCell)));
	cell->data = datum;
	cell->next = next;
	return cell;
}

PNList *NewList(void *datum) {
	auto list = reinterpret_cast<PNList *>(newNode(sizeof(PNList), T_List));
	auto cell = NewCell(datum, nullptr);
	list->length = 1;
	list->head = cell;
	list->tail = cell;
	return list;
}

} // namespace

PNList *lappend(PNList *list, void *datum) {
	if (!list) {
		return NewList(datum);
	}
	auto cell = NewCell(datum, nullptr);
	list->tail->next = cell;
	list->tail = cell;
	list->length++;
	return list;
}

PNList *lcons(void *datum, PNList *list) {
	if (!list) {
		return NewList(datum);
	}
	list->head = NewCell(datum, list->head);
	list->length++;
	return list;
}

PNList *list_concat(PNList *list1, PNList *list2) {
	if (!list1) {
		return list2;
	}
	if (!list2) {
		return list1;
	}
	if (list1 == list2) {
		elog(PN_ERROR, "cannot list_concat() a list to itself");
	}
	list1->tail->next = list2->head;
	list1->tail = list2->tail;
	list1->length += list2->length;
	return list1;
}

PNList *list_truncate(PNList *list, int n) {
	if (!list || n <= 0) {
		return nullptr;
	}
	if (n >= list->length) {
		return list;
	}
	auto cell = list->head;
	for (int i = 1; i < n; i++) {
		cell = cell->next;
	}
	cell->next = nullptr;
	list->tail = cell;
	list->length = n;
	return list;
}

PNListCell *list_nth_cell(const PNList *list, int n) {
	if (n == list->length - 1) {
		return list->tail;
	}
	auto cell = list->head;
	for (int i = 0; i < n; i++) {
		cell = cell->next;
	}
	return cell;
}

void *list_nth(const PNList *list, int n) {
	return list_nth_cell(list, n)->data;
}

PNList *list_delete_cell(PNList *list, PNListCell *cell, PNListCell *previous) {
	if (list->length == 1) {
		return nullptr;
	}
	if (previous) {
		previous->next = cell->next;
	} else {
		list->head = cell->next;
	}
	if (list->tail == cell) {
		list->tail = previous;
	}
	list->length--;
	return list;
}

void list_free(PNList *) {}

PNList *list_copy(const PNList *list) {
	return list_copy_tail(list, 0);
}

PNList *list_copy_tail(const PNList *list, int n) {
	if (n < 0) {
		n = 0;
	}
	if (!list || n >= list->length) {
		return nullptr;
	}
	PNList *result = nullptr;
	auto cell = list->head;
	for (int i = 0; i < n; i++) {
		cell = cell->next;
	}
	for (; cell; cell = cell->next) {
		result = lappend(result, cell->data);
	}
	return result;
}

PNValue *makeInteger(int64_t value) {
	auto result = reinterpret_cast<PNValue *>(newNode(sizeof(PNValue), T_Value));
	result->type = T_Integer;
	result->value.integer = value;
	return result;
}

PNValue *makeFloat(char *text) {
	auto result = reinterpret_cast<PNValue *>(newNode(sizeof(PNValue), T_Value));
	result->type = T_Float;
	result->value.text = text;
	return result;
}

PNValue *makeString(char *text) {
	auto result = reinterpret_cast<PNValue *>(newNode(sizeof(PNValue), T_Value));
	result->type = T_String;
	result->value.text = text;
	return result;
}

} // namespace vellum_grammar
