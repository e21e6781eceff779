// A set of names, or of pairs of names, held compactly enough for millions of them: each key's UTF-16 once, in
// large blocks, found through an open-addressing table of hashes.
#include "catalog/NameSet.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {
// Units of one block of keys; a longer key gets a block of its own.
constexpr qsizetype kBlockUnits = 1 << 20;
constexpr qsizetype kHeaderUnits = 4;
constexpr std::size_t kFirstSlots = 64;

quint32 lengthAt(const char16_t *units)
{
    return quint32(units[0]) | quint32(units[1]) << 16;
}

void putLength(char16_t *units, qsizetype length)
{
    Q_ASSERT(length >= 0 && length <= qsizetype(0xFFFFFFFF));
    units[0] = char16_t(length & 0xFFFF);
    units[1] = char16_t(quint32(length) >> 16);
}

// A hash of short names, several times faster than Qt's string hash: eight bytes at a time, each multiplied in,
// seeded per process so that no file can be made to collide.
quint64 seed()
{
    static const quint64 value = QHashSeed::globalSeed() | 1;
    return value;
}

quint64 mixed(quint64 h, quint64 v)
{
    h ^= v * 0x9E3779B97F4A7C15ULL;
    return ((h << 31) | (h >> 33)) * 0xBF58476D1CE4E5B9ULL;
}

quint64 mixedUnits(QStringView text, quint64 h)
{
    const char16_t *units = text.utf16();
    qsizetype left = text.size();
    for (; left >= 4; left -= 4, units += 4) {
        quint64 v;
        std::memcpy(&v, units, sizeof v);
        h = mixed(h, v);
    }
    quint64 v = quint64(left) << 60;
    for (qsizetype i = 0; i < left; ++i)
        v |= quint64(units[i]) << (16 * i);
    return mixed(h, v);
}

quint64 finished(quint64 h)
{
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    return h ^ (h >> 32);
}

bool sameUnits(const char16_t *units, QStringView text)
{
    return text.isEmpty() || std::memcmp(units, text.utf16(), text.size() * sizeof(char16_t)) == 0;
}
} // namespace

NameSet::NameSet() : m_slots(kFirstSlots) {}

quint32 NameSet::hashOf(QStringView first, QStringView second)
{
    const quint64 h = mixedUnits(second, mixedUnits(first, seed() ^ quint64(first.size())));
    return quint32(finished(h));
}

bool NameSet::holds(const Slot &slot, QStringView first, QStringView second) const
{
    const char16_t *key = m_keys[slot.key - 1];
    if (lengthAt(key) != quint32(first.size()) || lengthAt(key + 2) != quint32(second.size()))
        return false;
    return sameUnits(key + kHeaderUnits, first) && sameUnits(key + kHeaderUnits + first.size(), second);
}

std::size_t NameSet::find(quint32 hash, QStringView first, QStringView second) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.key == 0 || (slot.hash == hash && holds(slot, first, second)))
            return i;
    }
}

bool NameSet::contains(QStringView first, QStringView second) const
{
    return indexOf(first, second) >= 0;
}

qsizetype NameSet::indexOf(QStringView first, QStringView second) const
{
    return qsizetype(m_slots[find(hashOf(first, second), first, second)].key) - 1;
}

qsizetype NameSet::insert(QStringView first, QStringView second)
{
    const quint32 hash = hashOf(first, second);
    std::size_t i = find(hash, first, second);
    if (m_slots[i].key != 0)
        return qsizetype(m_slots[i].key) - 1;
    // At most half the slots are taken, so that probes stay short.
    if ((m_keys.size() + 1) * 2 > m_slots.size()) {
        grow();
        i = find(hash, first, second);
    }
    m_keys.push_back(store(first, second));
    m_slots[i] = {hash, quint32(m_keys.size())};
    return qsizetype(m_keys.size()) - 1;
}

const char16_t *NameSet::store(QStringView first, QStringView second)
{
    const qsizetype units = kHeaderUnits + first.size() + second.size();
    if (units > m_freeUnits) {
        const qsizetype size = std::max(units, kBlockUnits);
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        m_free = m_blocks.back().get();
        m_freeUnits = size;
    }
    char16_t *key = m_free;
    m_free += units;
    m_freeUnits -= units;
    putLength(key, first.size());
    putLength(key + 2, second.size());
    std::copy(first.utf16(), first.utf16() + first.size(), key + kHeaderUnits);
    std::copy(second.utf16(), second.utf16() + second.size(), key + kHeaderUnits + first.size());
    return key;
}

void NameSet::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.key == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].key != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
