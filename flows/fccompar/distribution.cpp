/*
 * Builds short unique column names for suppliers, ranks a row's suppliers by a text key and hands
 * the unmarked part of a quantity to the first of them. No state is kept between calls. distribute
 * changes the cells it is given and takes its order from ranking, which sorts by the keys of
 * sort_text; the price functions work on plain values and touch no cell.
 */
#include "flows/fccompar/distribution.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "shell/helpers/utilities.h"

namespace flows::fccompar {
namespace {

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

rt::Result<std::vector<std::string>> column_prefixes(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  auto taken = [&out](const std::string& p) {
    return std::find(out.begin(), out.end(), p) != out.end();
  };
  for (const std::string& name : names) {
    const std::string field = shell::tofldname(name);
    std::string p = lower(lib::trimmed(field.substr(0, std::min<size_t>(5, field.size()))));
    if (p.empty() || !letter(p.front())) p = ("f" + p).substr(0, 5);
    // The check runs on the final form, after any "f" was added. With "gama2" and "gamax" taken, a
    // second "gamax" is cut to "gama", finds digit 2 in use and becomes "gama3".
    if (taken(p)) {
      const std::string four = p.substr(0, std::min<size_t>(4, p.size()));
      std::string free;
      for (char d = '2'; d <= '9' && free.empty(); ++d) {
        if (!taken(four + d)) free = four + d;
      }
      if (free.empty()) {
        return rt::Error(rt::err::kFunctionArgument,
                         fmt::format("Prea multi furnizori cu numele incepand cu \"{}\"", four));
      }
      p = free;
    }
    out.push_back(p);
  }
  return out;
}

std::string column(std::string_view prefix, char letter) {
  return fmt::format("{}_{}", prefix, letter);
}

std::string xx(std::string_view name, char letter) {
  // back() on an empty string is undefined, so an empty name gives the letter alone.
  if (name.empty()) return std::string(1, letter);
  std::string out(name);
  out.back() = letter;
  return out;
}

std::string sort_text(const rt::Decimal& price_lei, std::string_view column) {
  std::string n = price_lei.to_string(5);
  if (n.size() > 15) n = std::string(15, '*');
  // Padding on the left makes text order follow the amounts: a space sorts before a digit, so
  // "9.99999" comes before "10.50000".
  return fmt::format("{:>15}{}", n, column);
}

std::vector<size_t> ranking(const std::vector<SupplierCell>& cells) {
  std::vector<std::string> keys;
  keys.reserve(cells.size());
  for (const SupplierCell& c : cells) keys.push_back(lower(sort_text(c.price_lei, c.price_column)));
  std::vector<size_t> order(cells.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  return order;
}

rt::Decimal distribute(const rt::Decimal& cant, std::vector<SupplierCell>& cells) {
  const std::vector<size_t> order = ranking(cells);
  rt::Decimal marked(0);
  for (SupplierCell& c : cells) {
    if (c.marked) {
      marked += c.quantity;
    } else {
      c.quantity = rt::Decimal(0);
    }
  }
  // The unmarked quantities were cleared above, so old values do not enter the total. With 10
  // asked and 4 marked, one supplier gets 6; with 12 marked the rest is -2 and the total stays 12.
  const rt::Decimal rest = cant - marked;
  if (rest.sign() >= 0) {
    for (size_t i : order) {
      if (!cells[i].marked) {
        cells[i].quantity = rest;
        break;
      }
    }
  }
  rt::Decimal total(0);
  for (const SupplierCell& c : cells) total += c.quantity;
  return total;
}

rt::Decimal whole_quantity(const rt::Decimal& quantity) { return quantity.round(0); }

rt::Decimal price_in_lei(const rt::Decimal& price, const std::optional<rt::Decimal>& rate,
                         int decimals) {
  if (!rate) return rt::Decimal(0).rescale(decimals);
  return (price * *rate).round(decimals);
}

std::optional<rt::Decimal> price_to_write(const rt::Decimal& stored, const rt::Decimal& shown,
                                          int decimals) {
  if (stored.round(decimals) == shown.round(decimals)) return std::nullopt;
  return shown;
}

int next_decimals(int decimals, int width) {
  // At width 12 m is 4, so 5 decimals become 6 % 4 = 2. A width of 1 or less makes m zero or
  // negative, and the test below keeps it out of the modulo.
  const int m = std::min(4, width - 1);
  return m <= 0 ? 0 : (decimals + 1) % m;
}

}  // namespace flows::fccompar
