#!/bin/sh
# Stands in for the game's --autoplay when testing levelcheck: prints one play line made up from the
# level and seed. Levels 901-907 misbehave on purpose (see the case below).
mode= seed= data=
while [ $# -gt 0 ]; do
  case "$1" in
    --autoplay) mode=$2; shift ;;
    --seed) seed=$2; shift ;;
    --jobs) shift ;;
    --data-dir) data=$2; shift ;;
    *) echo "fake: unknown flag $1" >&2; exit 2 ;;
  esac
  shift
done
hard=false
case "$mode" in
  level:*) level=${mode#level:} ;;
  level-hard:*) level=${mode#level-hard:}; hard=true ;;
  *) echo "fake: bad --autoplay $mode" >&2; exit 2 ;;
esac
# The verifier must hand each run a data directory of its own.
if [ -z "$data" ] || ! : > "$data/touched"; then echo "fake: no data dir" >&2; exit 4; fi
echo "fake: level $level seed $seed" >&2

line() { # level seed
  l=$1 s=$2
  sets=$((3 + l / 25)); cells=$((sets * 24))
  taps=$((8 + l / 5 + s)); [ $((l % 20)) -eq 0 ] && taps=$((taps - 5))
  tenths=$((taps * 11 + s * 7))
  knocked=$((cells * (55 + (l * s) % 30) / 100))
  outcome=clear stars=$((3 - ((l * 13 + s * 7) % 10 + l / 40) / 5))
  [ $stars -lt 1 ] && stars=1
  if [ "$hard" = true ]; then stars=$((stars - 1)); fi
  if [ $(((l * 31 + s * 17) % 23)) -eq 0 ]; then outcome=fail stars=0; fi
  if [ $(((l * 7 + s) % 61)) -eq 0 ]; then outcome=timeout stars=0; tenths=1800; fi
  printf '{"mode":"level","level":%d,"hard":%s,"seed":%d,"outcome":"%s","stars":%d,"score":%d,"knocked":%d,"cells":%d,"taps":%d,"game_s":%d.%d,"wall_s":0.1,"bot_version":"fake-1","extra":[1,2]}\n' \
    "$l" "$hard" "$s" "$outcome" "$stars" $((knocked * 10)) "$knocked" "$cells" "$taps" $((tenths / 10)) $((tenths % 10))
}

case "$level" in
  901) line "$level" "$seed"; exit 3 ;;                 # a play, then a failing exit
  902) kill -SEGV $$ ;;                                  # dies of a signal before any play
  903) echo "not json"; line "$level" "$seed" ;;       # garbage beside a good play
  904) exit 0 ;;                                         # silent
  905) sleep 30; line "$level" "$seed" ;;              # hangs past any short timeout
  906) line 1 "$seed" ;;                                 # a play of another level
  907) sleep 30 & line "$level" "$seed" ;;             # leaves a process holding stdout open
  *) line "$level" "$seed" ;;
esac
