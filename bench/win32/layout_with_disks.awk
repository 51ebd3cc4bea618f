# awk -v disks=N -v scan=0|1 -v out=FILE -f layout_with_disks.awk Unit1.layout
# Writes the stored layout to FILE with the picture records of the inner disks past the first N
# left out, and the scan's too when scan is 0: the same window, controls and settings with fewer
# pictures.
match($0, /^[ \t]*object Image[0-9]+:/) {
    image = $0
    sub(/^[ \t]*object Image/, "", image)
    sub(/:.*/, "", image)
    image += 0
}
/Picture\.Data/ && (image == 25 ? !scan : image > disks) { next }
{ print > out }
