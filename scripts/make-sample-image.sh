#!/bin/bash
# Builds the sample disk a user would bring: a master boot record with a
# primary and two logical FAT partitions holding documents in six languages
# and some UTF-16 text, a few files deleted, and then the partition table
# wrecked. Usage: make-sample-image.sh [--keep-table] IMAGE
# (--keep-table leaves the partition table intact, for the tests.)
set -euo pipefail
keep_table=no
if [ "${1:-}" = --keep-table ]; then keep_table=yes; shift; fi
image=${1:?usage: make-sample-image.sh [--keep-table] IMAGE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -f "$image"
truncate -s 12M "$image"
sfdisk --quiet "$image" <<'TABLE'
label: dos
start=2048, size=8192, type=6
start=10240, size=14336, type=5
start=12288, size=6144, type=6
start=20480, size=4096, type=1
TABLE

# FAT file systems inside the partitions, addressed by byte offset.
make_fat() {  # first-sector sectors fat-bits sectors-per-cluster
    mkfs.vfat -F "$3" -s "$4" --offset "$1" -n SAMPLE "$image" $(( $2 / 2 )) 2>&1 |
        grep -v -e "^mkfs.fat" -e "block count mismatch" >&2 || true
}
make_fat 2048 8192 16 1
make_fat 12288 6144 12 2
make_fat 20480 4096 12 2

cat > "$work/letter_en.txt" <<'TEXT'
Dear Mrs Halloway,
Thank you for your letter of the third. The survey of the north field is finished and the
report is attached to this note. We found the old boundary stones where the map shows them,
and the drainage ditch along the lane needs clearing before the winter rains arrive.
Please let me know whether the meeting on Thursday still suits you.
Kind regards, Tomas Ferrand
TEXT
cat > "$work/rapport_fr.txt" <<'TEXT'
Rapport mensuel de la bibliotheque municipale.
Le nombre de lecteurs inscrits a augmente de douze pour cent ce mois-ci. Les nouveaux rayonnages
de la salle des enfants sont installes et la collection de romans policiers a ete completee.
La fermeture annuelle aura lieu du premier au quinze aout pour l'inventaire.
TEXT
cat > "$work/bericht_de.txt" <<'TEXT'
Protokoll der Vereinssitzung vom Dienstag.
Der Kassenwart berichtet, dass die Beitraege fuer das laufende Jahr fast vollstaendig eingegangen
sind. Das Sommerfest findet wie geplant am letzten Samstag im Juli auf der Wiese hinter dem
Vereinsheim statt. Freiwillige fuer den Aufbau melden sich bitte beim Vorstand.
TEXT
cat > "$work/lettera_it.txt" <<'TEXT'
Caro Marco,
ti scrivo per confermare la prenotazione della sala per la conferenza di ottobre. Il proiettore
e il microfono sono compresi nel prezzo, mentre il rinfresco va ordinato a parte entro la fine
del mese. Fammi sapere quante persone prevedi, cosi preparo le sedie.
Un saluto, Giulia
TEXT
cat > "$work/informe_es.txt" <<'TEXT'
Informe de la cooperativa agricola.
La cosecha de aceitunas de este ano ha sido mejor de lo esperado gracias a las lluvias de la
primavera. La almazara trabajara en dos turnos durante noviembre y los socios recibiran el
aceite de su cuota antes de Navidad.
TEXT
cat > "$work/scrisoare_ro.txt" <<'TEXT'
Stimate domnule Popescu,
va multumim pentru comanda trimisa saptamana trecuta. Marfa va fi livrata luni dimineata la
adresa din contract, iar factura o veti primi prin posta. Pentru orice intrebare ne puteti
suna la numarul de telefon de pe site.
Cu stima, echipa de vanzari
TEXT
# Longer documents that fill several sectors.
for i in $(seq 1 30); do
    echo "Field note $i: the hedge along the east side of plot $i was cut back and the gate hinge oiled."
done > "$work/field_notes.txt"
for i in $(seq 1 30); do
    echo "Chapitre $i : la riviere deborda au printemps et les moulins du village chomerent pendant $i jours."
done > "$work/chronique_fr.txt"
# Files saved without a final line end.
for f in rapport_fr lettera_it scrisoare_ro; do
    printf '%s' "$(cat "$work/$f.txt")" > "$work/$f.tmp" && mv "$work/$f.tmp" "$work/$f.txt"
done
# Word-processor text: paragraphs ended by a carriage return alone.
printf 'Minutes of the planning committee\rThe committee approved the new cycle path along the river.\rWork starts in spring and ends before the summer holidays.\rThe budget stays within the figures agreed last year.\r' > "$work/minutes.doc"
# 16-bit text as a word processor stores it.
iconv -f UTF-8 -t UTF-16LE > "$work/notes_utf16.txt" <<'TEXT'
Notes for the annual report: the orchard produced three tonnes of apples this year, and the
new cider press paid for itself within the season. Next year we plant another forty trees.
TEXT

# Some documents as a Windows editor saves them, with CR LF line ends.
for f in letter_en bericht_de informe_es field_notes; do
    sed -i 's/$/\r/' "$work/$f.txt"
done

copy_to() {  # first-sector files...
    local at=$(( $1 * 512 )); shift
    mcopy -o -i "$image@@$at" "$@" ::/
}
copy_to 2048 "$work/letter_en.txt" "$work/rapport_fr.txt" "$work/minutes.doc" "$work/notes_utf16.txt" \
    "$work/field_notes.txt" "$work/chronique_fr.txt"
copy_to 12288 "$work/bericht_de.txt" "$work/lettera_it.txt"
copy_to 20480 "$work/informe_es.txt" "$work/scrisoare_ro.txt"

# Deleted files keep their sectors: only the directory entries change.
mdel -i "$image@@$(( 2048 * 512 ))" ::/rapport_fr.txt
mdel -i "$image@@$(( 20480 * 512 ))" ::/scrisoare_ro.txt

# The wrecked table: the four entries of the master boot record overwritten.
if [ "$keep_table" = no ]; then
    printf 'Wd7#%.0s' $(seq 16) | dd of="$image" bs=1 seek=446 conv=notrunc status=none
fi
